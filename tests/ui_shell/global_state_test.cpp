// The application-wide hand-over on a shown window, with real input: what the receiver sees and
// consumes, how an answer ends it, replacing and releasing the instance, and a receiver that arms
// again or releases from inside its own answer.
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

#include "services/CGlobalState.h"

namespace
{
// Counts the input that gets through to it. The handlers neither call the base class nor ignore
// the event, so a consumed event shows as a counter that stays put.
class CTarget : public QWidget
{
public:
    explicit CTarget(QWidget* parent) : QWidget(parent)
    {
        // Without tracking, Qt sends moves only while a button is held, and the tests move the
        // pointer with none pressed.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAcceptDrops(true);
        setMinimumSize(120, 80);
    }
    int m_iPresses = 0;
    int m_iReleases = 0;
    int m_iMoves = 0;
    int m_iKeys = 0;
    int m_iDrops = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++m_iPresses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++m_iReleases; }
    void mouseMoveEvent(QMouseEvent*) override { ++m_iMoves; }
    void keyPressEvent(QKeyEvent*) override { ++m_iKeys; }
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent*) override { ++m_iDrops; }
};

// Stands in for a user of the hand-over and logs each call. Its answer reads the other way round
// from a usual Qt event filter: false consumes the event and keeps the hand-over armed, true ends
// the hand-over and lets the event go on to the widget.
class CReceiver : public IGlobalStateReceiver
{
public:
    void eventActivate() override { ++m_iActivations; }
    void eventDeactivate() override { ++m_iDeactivations; }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Logged before the answer is asked for, so an event that is passed on counts as seen too.
        m_seen << qMakePair(object, event->type());
        // With no answer set, the receiver consumes what it is given.
        return m_answer ? m_answer(object, event) : false;
    }
    int Seen(QEvent::Type type) const
    {
        int n = 0;
        for (const auto& s : m_seen)
            n += s.second == type ? 1 : 0;
        return n;
    }

    int m_iActivations = 0;
    int m_iDeactivations = 0;
    // The object pointers are only compared, never followed.
    QList<QPair<QObject*, QEvent::Type>> m_seen;
    std::function<bool(QObject*, QEvent*)> m_answer;
};

// Both targets belong to m_window through Qt's parent ownership, so nothing here deletes them.
class GlobalState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        m_pTarget = new CTarget(&m_window);
        m_pOther = new CTarget(&m_window);
        layout->addWidget(m_pTarget);
        layout->addWidget(m_pOther);
        m_window.show();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_window.activateWindow();
        QTest::qWait(10);
    }
    void TearDown() override
    {
        // The instance is static and would carry over into the next test. The test's own receiver
        // is already out of scope here; releasing does not call eventDeactivate.
        CGlobalState::DeleteInstance();
        // No event loop runs between tests, so deletions put off until later are carried out here,
        // while the window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget m_window;
    CTarget* m_pTarget = nullptr;
    CTarget* m_pOther = nullptr;
};
} // namespace

TEST_F(GlobalState, ConsumedPressesNeverReachTheWidgetAndMovesStillDo)
{
    CReceiver receiver;
    CGlobalState::Activate(&receiver);
    EXPECT_EQ(receiver.m_iActivations, 1);
    QTest::mouseMove(m_pTarget, QPoint(20, 20));
    // A baseline, because only the growth after the consumed click matters, not how many moves the
    // first positioning caused.
    const int moves = m_pTarget->m_iMoves;
    QTest::mousePress(m_pTarget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(m_pTarget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseMove(m_pTarget, QPoint(40, 25));
    EXPECT_EQ(m_pTarget->m_iPresses, 0);
    EXPECT_EQ(m_pTarget->m_iReleases, 0);
    EXPECT_GT(m_pTarget->m_iMoves, moves);
    // One press seen once, addressed to the widget under the pointer; moves are not handed over.
    ASSERT_EQ(receiver.Seen(QEvent::MouseButtonPress), 1);
    EXPECT_EQ(receiver.Seen(QEvent::MouseButtonRelease), 1);
    EXPECT_EQ(receiver.Seen(QEvent::MouseMove), 0);
    for (const auto& seen : receiver.m_seen)
        EXPECT_EQ(seen.first, m_pTarget);
    EXPECT_EQ(receiver.m_iDeactivations, 0);

    // The click is a press and a release, so the last entry is the release on the other widget.
    // The hand-over covers the application, not just the widget first clicked.
    QTest::mouseClick(m_pOther, Qt::LeftButton);
    EXPECT_EQ(m_pOther->m_iPresses, 0);
    EXPECT_EQ(receiver.m_seen.last().first, m_pOther);
}

TEST_F(GlobalState, AKeyAnsweredTrueEndsTheHandOverAndReachesTheFocusedWidget)
{
    m_pTarget->setFocus();
    // The wait returns as soon as the focus arrives; ten minutes is only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_pTarget->hasFocus(); }, 600000));
    CReceiver receiver;
    // Mouse events get false and are consumed, so the click below leaves the hand-over armed for
    // the key.
    receiver.m_answer = [](QObject*, QEvent* event) { return event->type() == QEvent::KeyPress; };
    CGlobalState::Activate(&receiver);
    QTest::mouseClick(m_pOther, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(m_pOther->m_iPresses, 0);
    // The key press is answered true and still reaches the target, while its release comes after
    // the end and is not logged.
    QTest::keyClick(m_pTarget, Qt::Key_A);
    EXPECT_EQ(m_pTarget->m_iKeys, 1);
    EXPECT_EQ(receiver.m_iDeactivations, 1);
    EXPECT_EQ(receiver.Seen(QEvent::KeyPress), 1);
    // Ended: the release and everything after it pass untouched.
    EXPECT_EQ(receiver.Seen(QEvent::KeyRelease), 0);
    QTest::mouseClick(m_pOther, Qt::LeftButton);
    EXPECT_EQ(m_pOther->m_iPresses, 1);
    // An ending answer leaves the instance in place; DeleteInstance is what clears the pointer.
    EXPECT_NE(CGlobalState::s_pInstance, nullptr);
}

// Being replaced is not reported to the first receiver: it gets no eventDeactivate and no further
// events.
TEST_F(GlobalState, ASecondReceiverReplacesTheFirstWithoutEndingIt)
{
    CReceiver first;
    CReceiver second;
    CGlobalState::Activate(&first);
    CGlobalState::Activate(&second);
    EXPECT_EQ(first.m_iActivations, 1);
    EXPECT_EQ(first.m_iDeactivations, 0);
    EXPECT_EQ(second.m_iActivations, 1);
    QTest::mouseClick(m_pTarget, Qt::LeftButton);
    EXPECT_TRUE(first.m_seen.isEmpty());
    EXPECT_EQ(second.Seen(QEvent::MouseButtonPress), 1);
    EXPECT_EQ(m_pTarget->m_iPresses, 0);
}

TEST_F(GlobalState, ReleasingWithoutAnInstanceDoesNothing)
{
    CGlobalState::DeleteInstance();
    EXPECT_EQ(CGlobalState::s_pInstance, nullptr);
    // With no instance, Deactivate has to return quietly.
    CGlobalState::Deactivate();
    CReceiver receiver;
    CGlobalState::Activate(&receiver);
    CGlobalState::DeleteInstance();
    // A second release in a row must be harmless, as TearDown also releases whatever the test left
    // behind.
    CGlobalState::DeleteInstance();
    EXPECT_EQ(CGlobalState::s_pInstance, nullptr);
    EXPECT_EQ(receiver.m_iDeactivations, 0);
    CGlobalState::Deactivate();
    EXPECT_EQ(receiver.m_iDeactivations, 0);
    // The press arrives although the deferred deletions have not been run explicitly: releasing
    // stops the filtering by itself.
    QTest::mouseClick(m_pTarget, Qt::LeftButton);
    EXPECT_EQ(m_pTarget->m_iPresses, 1);
    EXPECT_TRUE(receiver.m_seen.isEmpty());
}

TEST_F(GlobalState, ADropIsHandedOver)
{
    CReceiver receiver;
    CGlobalState::Activate(&receiver);
    // The drag events keep only a pointer to the data, so it is declared before them and outlives
    // them.
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    // The application delivers a drop to the widget that took the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pTarget, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pTarget, &drop);
    EXPECT_EQ(receiver.Seen(QEvent::DragEnter), 0);
    ASSERT_EQ(receiver.Seen(QEvent::Drop), 1);
    EXPECT_EQ(receiver.m_seen.last().first, m_pTarget);
    EXPECT_EQ(m_pTarget->m_iDrops, 0);
    // Ended by the answer, the next drop arrives.
    receiver.m_answer = [](QObject*, QEvent*) { return true; };
    // The entry is sent again because Qt forgets the drag's target after a drop, even a consumed
    // one.
    QCoreApplication::sendEvent(m_pTarget, &enter);
    QDropEvent second(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pTarget, &second);
    EXPECT_EQ(receiver.Seen(QEvent::Drop), 2);
    EXPECT_EQ(receiver.m_iDeactivations, 1);
    EXPECT_EQ(m_pTarget->m_iDrops, 1);
}

TEST_F(GlobalState, ArmingAgainFromTheOwnAnswerKeepsTheNewHandOver)
{
    CReceiver receiver;
    CReceiver next;
    // Turns null when the old instance is destroyed, which a plain pointer could not show.
    QPointer<CGlobalState> first;
    // The first press arms the next receiver and answers true: it ends only the old hand-over.
    receiver.m_answer = [&next](QObject*, QEvent* event)
    {
        if (event->type() == QEvent::MouseButtonPress)
        {
            CGlobalState::Activate(&next);
            return true;
        }
        return false;
    };
    CGlobalState::Activate(&receiver);
    first = CGlobalState::s_pInstance;
    QTest::mousePress(m_pTarget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The true answer still lets this press through, though a new hand-over is already armed.
    EXPECT_EQ(m_pTarget->m_iPresses, 1);
    EXPECT_EQ(receiver.m_iDeactivations, 0);
    EXPECT_EQ(next.m_iActivations, 1);
    EXPECT_EQ(next.m_iDeactivations, 0);
    ASSERT_NE(CGlobalState::s_pInstance, nullptr);
    EXPECT_NE(CGlobalState::s_pInstance, first.data());
    // The old instance goes once control is back in the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // The new hand-over runs: the release is the next receiver's.
    QTest::mouseRelease(m_pTarget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(next.Seen(QEvent::MouseButtonRelease), 1);
    EXPECT_EQ(m_pTarget->m_iReleases, 0);
    EXPECT_EQ(receiver.Seen(QEvent::MouseButtonRelease), 0);

    // Arming the same receiver again from a consuming answer consumes the event.
    next.m_answer = [&next](QObject*, QEvent*)
    {
        // Runs inside the answer of the hand-over it replaces; the false that follows must still
        // count for the current press.
        CGlobalState::Activate(&next);
        return false;
    };
    QTest::mousePress(m_pTarget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(m_pTarget->m_iPresses, 1);
    // One activation from the first receiver's answer, one from this press.
    EXPECT_EQ(next.m_iActivations, 2);
    // Cleared so that the release is simply consumed and does not arm a third time.
    next.m_answer = nullptr;
    QTest::mouseRelease(m_pTarget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(m_pTarget->m_iReleases, 0);
    EXPECT_EQ(next.Seen(QEvent::MouseButtonRelease), 2);
}

TEST_F(GlobalState, ReleasingFromTheOwnAnswerIsSafe)
{
    CReceiver receiver;
    receiver.m_answer = [](QObject*, QEvent*)
    {
        // The instance is released while its own filter call is still running, so the object has
        // to outlive this call.
        CGlobalState::DeleteInstance();
        return false;
    };
    CGlobalState::Activate(&receiver);
    QPointer<CGlobalState> instance = CGlobalState::s_pInstance;
    QTest::mousePress(m_pTarget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(CGlobalState::s_pInstance, nullptr);
    // The false answer still consumes the press, although no instance is left.
    EXPECT_EQ(m_pTarget->m_iPresses, 0);
    // The release comes after the hand-over is gone, so the target gets a release without ever
    // having had the press.
    QTest::mouseRelease(m_pTarget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(m_pTarget->m_iReleases, 1);
    EXPECT_EQ(receiver.Seen(QEvent::MouseButtonRelease), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(instance.isNull());
}
