// The progress and message service: show delay, category progress, the wait after an error, the
// window's place, nested services and reports from worker threads.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "mainwindow/CEditorHostServices.h"
#include "kit/HDRProgressThread.h"
#include "MP_calc.h"
#include "runtime/kernelthreads.h"
#include "window_grab_support.h"

namespace
{
// Handles events for at least the given time. The loop tests the clock afterwards, so even 0 ms
// makes one pass.
void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    while (t.elapsed() < ms);
}

// Clicks the continue button of the window as soon as it shows; records what the window showed then.
struct ContinueClicker
{
    // The fields keep these defaults if the button never shows, which is how a test sees that the
    // end did not wait. The queued call writes through this object, so it must be declared outside
    // the block of the service and outlive it.
    bool clicked = false;
    bool logVisible = false;
    bool buttonVisible = false;
    QString lastText;
    QColor lastColor;
    QString log;
    // The button as the test steps and the screen reader find it, and the window as it showed.
    bool foundByName = false;
    QString accessibleName;
    QString toolTip;
    QImage picture;

    // Queued calls pass even while the engine holds back timers and input; each call looks once and
    // posts itself again until the button shows. The click is a real mouse click.
    void Arm(HDRProgressWindow* window)
    {
        // The window is the context object, so the call runs in the window's thread and Qt drops
        // it if the window is destroyed first.
        QMetaObject::invokeMethod(
            window,
            [this, window]
            {
                if (!window->m_pContinueButton->isVisible())
                {
                    // The call posts itself again at once; the short sleep keeps that from turning
                    // into a busy loop.
                    QThread::msleep(5);
                    Arm(window);
                    return;
                }
                // What the test wants to know is read before the click, because the click releases
                // the waiting end of the service and the window may then go away.
                buttonVisible = true;
                logVisible = window->m_pTextEdit->isVisible();
                // The last block is the newest line of the log, here the one added when the end
                // starts to wait.
                const QTextBlock block = window->m_pTextEdit->document()->lastBlock();
                lastText = block.text();
                log = window->m_pTextEdit->toPlainText();
                lastColor = block.begin().fragment().charFormat().foreground().color();
                // Compares the pointers, so another button carrying the same name would not pass.
                foundByName = window->findChild<QPushButton*>(QStringLiteral("progressContinueButton")) ==
                              window->m_pContinueButton;
                accessibleName = window->m_pContinueButton->accessibleName();
                toolTip = window->m_pContinueButton->toolTip();
                picture = window->grab().toImage();
                clicked = true;
                QTest::mouseClick(window->m_pContinueButton, Qt::LeftButton);
            },
            Qt::QueuedConnection);
    }
};

class ProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both places are static and outlive a test. Without the reset, a window moved in one test
        // would decide where the next test's window opens.
        HDRProgressWindow::ProgressInitialPosition = QRect(-1, -1, -1, -1);
        HDRProgressWindow::ProgressScreenPosition = QRect(-1, -1, -1, -1);
    }
    // The current service is static as well, so each test must have ended its own by now; one left
    // behind would receive the next test's reports.
    void TearDown() override { EXPECT_EQ(HDRProgressThread::Instance(), nullptr); }
};
} // namespace

TEST_F(ProgressTest, ShowDelayDecidesWhetherTheWindowAppears)
{
    {
        // The first argument is the number of categories that share the bar, the second the show
        // delay in milliseconds. After 100 of 500 ms the window must still be hidden, and the
        // service ends without having shown it.
        HDRProgressThread service(1, 500);
        Pump(100);
        EXPECT_FALSE(service.m_pWindow->isVisible());
    }
    {
        // Without a delay the window is up when the constructor returns; no events are pumped in
        // between.
        HDRProgressThread service(1, 0);
        EXPECT_TRUE(service.m_pWindow->isVisible());
        EXPECT_EQ(service.m_pWindow->windowTitle(), QStringLiteral("Fortschritt"));
    }
}

TEST_F(ProgressTest, OverallProgressOnlyGrowsPerCategory)
{
    HDRProgressThread service(2, 0);
    HDRProgressThread::OpenCategory(1, false);
    HDRProgressThread::OpenCategory(2, false);
    struct Case
    {
        quint32 category;
        float progress;
        int bar;
    };
    // Two categories share the bar, so a finished first one gives 50. The lower 0.4 and the
    // negative value change nothing. Half of the second gives (1.0 + 0.5) / 2 = 75. Category 5 was
    // never opened and does not count.
    const Case cases[] = {{1, 1.0f, 50}, {1, 0.4f, 50}, {1, -1.0f, 50}, {2, 0.5f, 75}, {5, 1.0f, 75}};
    for (const Case& c : cases)
    {
        HDRProgressThread::AddMessage(c.category, c.progress);
        // The bar is read without pumping events, so a report from the GUI thread must take effect
        // before AddMessage returns.
        EXPECT_EQ(service.m_pWindow->m_pProgressBar->value(), c.bar) << c.category << " " << c.progress;
    }
    // A report without text and progress 0 leaves log and bar alone.
    HDRProgressThread::AddMessage(2, 0.0f);
    EXPECT_TRUE(service.m_pWindow->m_pTextEdit->toPlainText().isEmpty());
    EXPECT_EQ(service.m_pWindow->m_pProgressBar->value(), 75);
}

TEST_F(ProgressTest, ClosedCategoriesDropUnknownMessages)
{
    HDRProgressThread service(1, 0);
    // The true closes the list after category 11. Category 3 is unknown from then on, and opening
    // 12 afterwards has no effect, so both texts are dropped.
    HDRProgressThread::OpenCategory(11, true);
    HDRProgressThread::AddMessage(3, QStringLiteral("dropped"), 0, 1.0f);
    HDRProgressThread::OpenCategory(12, false);
    HDRProgressThread::AddMessage(12, QStringLiteral("also dropped"), 0, 1.0f);
    // The one category that is open still reports: 0.25 of a single category puts the bar at 25.
    HDRProgressThread::AddMessage(11, QStringLiteral("kept"), 0, 0.25f);
    EXPECT_EQ(service.m_pWindow->m_pTextEdit->toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(service.m_pWindow->m_pProgressBar->value(), 25);
}

TEST_F(ProgressTest, TitleSuffixFollowsTheBaseTitle)
{
    HDRProgressThread service(1, 0);
    HDRProgressThread::SetTitle(QStringLiteral("HDR Erzeugung"));
    // The title is read only after pending events have been handled.
    Pump(10);
    EXPECT_EQ(service.m_pWindow->windowTitle(), QStringLiteral("Fortschritt HDR Erzeugung"));
}

TEST_F(ProgressTest, AnErrorMakesTheEndWaitForContinue)
{
    window_grab_support::UseProgramIcons();
    struct Case
    {
        quint32 level;
        QColor color;
    };
    // The colour follows the level, but waiting depends only on the level being above 1: level 7
    // is written in green and still holds the end, while level 1 does not.
    const Case cases[] = {{2, QColor(255, 128, 128)}, {7, QColor(128, 255, 128)}, {1, QColor(255, 255, 128)}};
    for (const Case& c : cases)
    {
        // Declared outside the inner block because the service's destructor waits there for the
        // click this object makes.
        ContinueClicker clicker;
        QColor messageColor;
        quint32 maxLevel = 0;
        {
            HDRProgressThread service(1, 0);
            HDRProgressThread::AddMessage(0, QStringLiteral("step"), c.level);
            // Read while the service is alive: at this point the message is the last line, before
            // the end adds its own.
            const QTextBlock block = service.m_pWindow->m_pTextEdit->document()->lastBlock();
            messageColor = block.begin().fragment().charFormat().foreground().color();
            maxLevel = service.m_pWindow->m_uiMaxLevel;
            // Must be armed before the block closes. For levels 2 and 7 the destructor waits for
            // the button, and nothing else in the test would press it.
            clicker.Arm(service.m_pWindow);
        }
        EXPECT_EQ(messageColor, c.color) << c.level;
        EXPECT_EQ(maxLevel, c.level);
        // Levels above 1 count as errors: the destructor returned only after the click.
        EXPECT_EQ(clicker.clicked, c.level > 1) << c.level;
        if (c.level > 1)
        {
            EXPECT_TRUE(clicker.logVisible);
            EXPECT_EQ(clicker.lastText, QStringLiteral("Es ist ein Fehler aufgetreten, Protokoll oder fortfahren"));
            // The closing line is red even for level 7, whose own message was green.
            EXPECT_EQ(clicker.lastColor, QColor(255, 128, 128));
            // No bare icon: a name the started program's test steps use, and words for the reader.
            EXPECT_TRUE(clicker.foundByName);
            EXPECT_EQ(clicker.accessibleName, QStringLiteral("Fortfahren"));
            EXPECT_TRUE(clicker.toolTip.contains(QStringLiteral("Fortfahren"))) << clicker.toolTip.toStdString();
            ASSERT_FALSE(clicker.picture.isNull());
            // The pictures go into a folder beside the test program, one for each level that
            // waits.
            const QString grabs = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_progress-grabs");
            QDir().mkpath(grabs);
            EXPECT_TRUE(clicker.picture.save(grabs + QStringLiteral("/progress_continue_%1.png").arg(c.level)));
        }
        // Lets leftover events of this service run before the next case creates its own.
        Pump(30);
    }
}

TEST_F(ProgressTest, CloseBoxIsIgnoredAndStopButtonIsTheCallers)
{
    HDRProgressThread service(1, 0);
    // QWidget::close returns false when the window refuses the close event.
    EXPECT_FALSE(service.m_pWindow->close());
    EXPECT_TRUE(service.m_pWindow->isVisible());

    // The window hands out its stop button and leaves the reaction to whoever connects to it;
    // enabling it also brings up the log.
    QPushButton* stop = service.m_pWindow->EnableCancelButton(true);
    ASSERT_EQ(stop, service.m_pWindow->m_pCancelButton);
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(stop->isVisible());
    EXPECT_TRUE(service.m_pWindow->m_pTextEdit->isVisible());
    int stops = 0;
    QObject::connect(stop, &QPushButton::clicked, [&stops] { ++stops; });
    stop->click();
    Pump(10);
    EXPECT_EQ(stops, 1);
    // The click reached the caller's handler and nothing more: the service is still the current
    // one.
    EXPECT_EQ(HDRProgressThread::Instance(), &service);
}

TEST_F(ProgressTest, AMovedWindowPlacesTheNextService)
{
    QPoint moved;
    {
        HDRProgressThread service(1, 0);
        Pump(10);
        // The offsets differ in x and y, so swapping the two would be noticed.
        moved = service.m_pWindow->pos() + QPoint(37, 23);
        service.m_pWindow->move(moved);
        // The move has to be processed before the service ends, because the next service takes its
        // place from it.
        Pump(10);
    }
    HDRProgressThread next(1, 0);
    Pump(10);
    EXPECT_EQ(next.m_pWindow->pos(), moved);
}

TEST_F(ProgressTest, EngineReportsWithNegativeIdsOnlyMoveTheGlobalProgress)
{
    // The sink connects the engine's C_AddMessage to the service. The host is called directly
    // below and is not installed.
    MP::SetProgressSink(HDRProgressSink);
    CEditorHostServices host;
    {
        HDRProgressThread service(1, 0);
        HDRProgressThread::OpenCategory(4, false);
        // The global progress is kept outside the service, so it is reset to make sure the 0.3
        // comes from the next call.
        MP_UI_ResetGlobalCalculationProgress();
        C_AddMessage(-1, 0.3f);
        EXPECT_FLOAT_EQ(MP_UI_GetGlobalCalculationProgress(), 0.3f);
        EXPECT_EQ(service.m_pWindow->m_pProgressBar->value(), 0);
        // Negative categories of the series model never wrap to a huge id.
        host.AddMessage(-1, QStringLiteral("nowhere"), 0, 0.4f);
        host.AddProgress(-5, 0.45f);
        EXPECT_TRUE(service.m_pWindow->m_pTextEdit->toPlainText().isEmpty());
        EXPECT_EQ(service.m_pWindow->m_pProgressBar->value(), 0);
        // The same route with an opened category does reach the window: 0.6 of a single category
        // is 60.
        C_AddMessage(4, 0.6f);
        EXPECT_EQ(service.m_pWindow->m_pProgressBar->value(), 60);
        host.OpenCategory(5, true);
        // Category 5 is complete and category 4 stands at 0.6. Together that is 1.6 for a service
        // set up for one category, and the bar stops at 100.
        host.AddMessage(5, QStringLiteral("host"), 0, 1.0f);
        host.SetTitle(QStringLiteral("Bild speichern"));
        Pump(10);
        EXPECT_EQ(service.m_pWindow->m_pTextEdit->toPlainText(), QStringLiteral("host"));
        EXPECT_EQ(service.m_pWindow->m_pProgressBar->value(), 100);
        EXPECT_EQ(service.m_pWindow->windowTitle(), QStringLiteral("Fortschritt Bild speichern"));
    }
    // The sink is a global setting, so it is taken out again for the tests that follow.
    MP::SetProgressSink(nullptr);
}

TEST_F(ProgressTest, DestroyingANestedServiceHandsReportsBackToTheOuter)
{
    ContinueClicker clicker;
    {
        HDRProgressThread outer(1, 0);
        {
            // The newest service becomes the current one. Its destructor must restore the outer
            // service, not clear the pointer, or the report below would be lost.
            HDRProgressThread inner(1, 0);
            EXPECT_EQ(HDRProgressThread::Instance(), &inner);
        }
        EXPECT_EQ(HDRProgressThread::Instance(), &outer);
        // Level 2 makes the outer service wait at its end, which is why a clicker is armed for it.
        HDRProgressThread::AddMessage(0, QStringLiteral("outer error"), 2);
        EXPECT_TRUE(outer.m_pWindow->m_pTextEdit->toPlainText().contains(QStringLiteral("outer error")));
        clicker.Arm(outer.m_pWindow);
    }
    EXPECT_TRUE(clicker.clicked);
}

TEST_F(ProgressTest, WorkerErrorMakesTheEndWaitEvenInBlockMode)
{
    // Block mode is global. It is lifted only after the inner block, so the end of the service
    // runs with it switched on.
    MP_UI_SetBlockUserMode(1);
    ContinueClicker clicker;
    {
        // The delay may not have run out when the block closes, yet the error must still bring up
        // the window with its button.
        HDRProgressThread service(2, 500);
        HDRProgressThread::OpenCategory(1, false);
        HDRProgressThread::OpenCategory(2, true);
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back(
                [w]
                {
                    // The workers split over the two categories: 0 and 2 report to category 1, 1
                    // and 3 to category 2. The steps run from 0 to 1.0 inclusive.
                    for (int i = 0; i <= 50; ++i)
                        HDRProgressThread::AddMessage(1 + (w % 2), static_cast<float>(i) / 50.0f);
                    if (w == 3)
                        HDRProgressThread::AddMessage(2, QStringLiteral("worker error"), 2);
                });
        for (int i = 0; i < 20; ++i)
            HDRProgressThread::AddMessage(1, QStringLiteral("gui %1").arg(i), 0);
        // The GUI thread handles no events while it joins, so a report from a worker must not wait
        // for it, or both would hang. Joining first also makes sure the error is posted before the
        // service ends.
        for (std::thread& t : workers)
            t.join();
        clicker.Arm(service.m_pWindow);
    }
    MP_UI_SetBlockUserMode(0);
    EXPECT_TRUE(clicker.clicked);
    EXPECT_TRUE(clicker.log.contains(QStringLiteral("worker error")));
    // The last of the GUI thread's own lines must be in the log beside the worker's error.
    EXPECT_TRUE(clicker.log.contains(QStringLiteral("gui 19")));
}

TEST_F(ProgressTest, ReportersRacingTheEndOfTheService)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back(
            [&stop, w]
            {
                // The workers go on reporting between the rounds too, so their calls meet a
                // service that is starting, running, ending or absent.
                while (!stop.load())
                {
                    HDRProgressThread::OpenCategory(static_cast<quint32>(w), false);
                    HDRProgressThread::AddMessage(static_cast<quint32>(w), QStringLiteral("x"), 0, 0.5f);
                    HDRProgressThread::SetTitle(QStringLiteral("t"));
                }
            });
    for (int round = 0; round < 20; ++round)
    {
        // No window is expected in so short a round; what matters is creating and destroying the
        // service under load. The test has no checks of its own beyond TearDown: it passes if
        // nothing crashes or hangs.
        auto service = std::make_unique<HDRProgressThread>(4, 1000);
        QApplication::processEvents();
        service.reset();
    }
    // The flag must be set before joining, since the workers loop until they see it.
    stop = true;
    for (std::thread& t : workers)
        t.join();
}

TEST_F(ProgressTest, ForcedQuitEndsTheRunningServiceOnce)
{
    HDRProgressThread::ForcedQuit(); // no service: nothing happens
    HDRProgressThread service(1, 1000);
    // Ends the thread at once, while the window is still held back by its delay. The destructor
    // then meets a service that has already finished and must cope with that.
    HDRProgressThread::ForcedQuit();
    EXPECT_TRUE(service.isFinished());
    EXPECT_FALSE(service.m_pWindow->isVisible());
}
