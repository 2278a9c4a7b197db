// The application object: file-open events before and after the main window, input held back while
// the engine is busy, and the last-chance handling of exceptions that escape an event handler.
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <new>
#include <stdexcept>

#include "services/CDialogAnswerer.h"
#include "app/HDRApplication.h"
#include "mainwindow/HDRMainWindow.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "ui_startup_support.h"

namespace
{
// Exercises the one application object the test program runs on, which must be an HDRApplication
// for the cast to hold. That object and the engine's modes outlive a single test, so tests put
// them back by hand. Paths are sent as events and looked for in the application or in the window;
// busy tests set an engine mode and then send input, timers and queued calls; fatal-error tests
// throw inside a running event loop and examine its exit code, the save requests and the message
// boxes. Whether a window exists at that moment decides which way an event takes, so windows are
// locals with a chosen lifetime.
HDRApplication* App()
{
    return static_cast<HDRApplication*>(QCoreApplication::instance());
}

void SendFileOpen(const QString& path)
{
    // sendEvent delivers at once, so the event can live on the stack and its effect can be checked
    // right after the call.
    QFileOpenEvent event(path);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
}

// Ends every engine mode that counts as busy.
void ClearBusy()
{
    MP_UI_SetBlockUserMode(0);
    MP_UI_SetAnimMode(0);
    MP_UI_SetShowPreviewGenerationMode(0);
    // The Escape key in the input test sets this mode to 1, and the test expects 0 again when it
    // runs with the next parameter.
    MP_UI_SetKeyPressedMode(0);
}

// Keeps the event loop turning for at least this many milliseconds. A plain sleep would deliver
// neither timers nor queued calls, and a check that nothing arrived would then prove nothing.
void Spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A main window whose project can be saved (or whose save fails badly).
class SavingWindow : public HDRMainWindow
{
public:
    enum EMode
    {
        eSaves,
        eThrows
    };
    explicit SavingWindow(EMode mode) : HDRMainWindow(-1, QString(), QString()), m_eMode(mode) {}
    bool SaveProjectFromFilePath(const QString& path) override
    {
        // Noted before the throw, so a failed attempt shows up in the list as well.
        m_listSaveRequests.append(path);
        if (m_eMode == eThrows)
            throw std::runtime_error("save failed");
        QFile file(path);
        // True only if the file opens and all 7 bytes of "project" are written; the file is closed
        // when the local goes out of scope.
        return file.open(QIODevice::WriteOnly) && file.write("project") == 7;
    }
    EMode m_eMode;
};

// The slots are called by name, which needs the meta-object; as the class stands in a .cpp file,
// its moc output is included at the end.
class Thrower : public QObject
{
    Q_OBJECT
public slots:
    void throwError() { throw std::runtime_error("slot failed"); }
    void throwBadAlloc() { throw std::bad_alloc(); }
};

class FatalErrorTest : public FreshFolders
{
protected:
    void SetUp() override
    {
        FreshFolders::SetUp();
        CAppPaths::MakeUserDataFolder();
        // Collects the text of each message box and answers Ok, so no box waits for a user. The
        // lambda holds this fixture, which is why TearDown takes it out again.
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                m_boxes.append(box->text());
                return static_cast<int>(QMessageBox::Ok);
            });
        m_thrower.setObjectName(QStringLiteral("thrower"));
    }
    void TearDown() override
    {
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        FreshFolders::TearDown();
    }
    // Runs the event loop until the handler ends it; its result.
    int RunWithQueuedCall(const char* slot)
    {
        // Queued, so the slot runs from within exec() and its exception leaves an event handler.
        // Called directly, it would throw into the test itself.
        QMetaObject::invokeMethod(&m_thrower, slot, Qt::QueuedConnection);
        // A safety net so that a broken handler cannot hang the test.
        QTimer guard;
        guard.setSingleShot(true);
        // 99 differs from the 0 the tests expect, so a loop ended by the guard after 10 seconds
        // fails the test.
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        return QCoreApplication::exec();
    }
    QString RecoverPath() const { return UserFile(QStringLiteral("Recover.lumivexProject")); }

    Thrower m_thrower;
    QStringList m_boxes;
};

const QString kNote =
    QString::fromUtf8("Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten "
                      "regulären Programmstart automatisch geladen.");
} // namespace

TEST(FileOpen, BeforeTheWindowTheLastIsKeptAfterItGoesToTheWindow)
{
    App()->m_sMessage.clear();
    SendFileOpen(QStringLiteral("/tmp/first.txt"));
    SendFileOpen(QStringLiteral("/tmp/second.txt"));
    EXPECT_EQ(App()->m_sMessage, QStringLiteral("/tmp/second.txt"));

    // The window is given the path kept so far, which is why the second path comes first in its
    // list and the first path is missing.
    HDRMainWindow window(-1, App()->m_sMessage, QString());
    ASSERT_EQ(g_pHDRMainWindow, &window);
    SendFileOpen(QStringLiteral("/tmp/third.txt"));
    EXPECT_EQ(window.m_listInterpretedMessages,
              QStringList({QStringLiteral("/tmp/second.txt"), QStringLiteral("/tmp/third.txt")}));
    // With a window present the third path goes only there; the kept one stays unchanged.
    EXPECT_EQ(App()->m_sMessage, QStringLiteral("/tmp/second.txt"));
    App()->m_sMessage.clear();
}

TEST(FileOpen, WindowKnowsItsFoldersAndGoesAway)
{
    {
        HDRMainWindow window(-1, QString(), QString());
        EXPECT_EQ(window.m_sUserDataPath, CAppPaths::UserDataFolder() + QLatin1Char('/'));
        EXPECT_EQ(window.m_sHomePath, CAppPaths::HomeFolder());
        // Host services are replaced only while the window lives; after the inner scope both they
        // and the global pointer are back to their state without a window.
        EXPECT_NE(HostServices(), static_cast<IHostServices*>(HeadlessHostServices()));
    }
    EXPECT_EQ(g_pHDRMainWindow, nullptr);
    EXPECT_EQ(HostServices(), static_cast<IHostServices*>(HeadlessHostServices()));
}

class BusyTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ClearBusy();
        m_widget.resize(200, 100);
        m_button = new QPushButton(QStringLiteral("Go"), &m_widget);
        m_button->setGeometry(0, 0, 100, 30);
        m_edit = new QLineEdit(&m_widget);
        m_edit->setGeometry(0, 40, 100, 30);
        QObject::connect(m_button, &QPushButton::clicked, [this] { ++m_clicks; });
        m_widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_widget));
    }
    void TearDown() override { ClearBusy(); }
    void MakeBusy()
    {
        // The parameter picks one of three engine modes, each of which must count as busy by
        // itself.
        switch (GetParam())
        {
        case 0:
            MP_UI_SetBlockUserMode(1);
            break;
        case 1:
            MP_UI_SetAnimMode(1);
            break;
        default:
            MP_UI_SetShowPreviewGenerationMode(1);
            break;
        }
        ASSERT_TRUE(HDRApplication::IsEngineBusy());
    }

    QWidget m_widget;
    QPushButton* m_button = nullptr;
    QLineEdit* m_edit = nullptr;
    int m_clicks = 0;
};

TEST_P(BusyTest, UserInputIsHeldBackButTypingAndQueuedCallsPass)
{
    MakeBusy();
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_EQ(m_clicks, 0);

    m_edit->setFocus();
    QTest::keyClicks(m_edit, QStringLiteral("ab"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("ab"));

    EXPECT_EQ(MP_UI_GetKeyPressedMode(), 0);
    // Escape passes while busy and sets the key-pressed mode, which typing "ab" left at 0.
    QTest::keyClick(m_edit, Qt::Key_Escape);
    EXPECT_EQ(MP_UI_GetKeyPressedMode(), 1);

    // A worker's queued call (a progress post, a request for a picture) arrives while busy.
    int arrived = 0;
    QThread* worker = QThread::create(
        [this, &arrived]
        {
            QMetaObject::invokeMethod(
                &m_widget, [&arrived] { ++arrived; }, Qt::QueuedConnection);
        });
    worker->start();
    // After the wait the call has been posted but not yet run; it runs on this thread during Spin,
    // so the plain counter needs no lock.
    worker->wait();
    delete worker;
    Spin(20);
    EXPECT_EQ(arrived, 1);

    ClearBusy();
    QTest::mouseClick(m_button, Qt::LeftButton);
    // One and not two: the click made while busy has not been counted.
    EXPECT_EQ(m_clicks, 1);
}

TEST_P(BusyTest, TimerFiresOnceAfterTheEngineIsDone)
{
    int fired = 0;
    QTimer::singleShot(10, &m_widget, [&fired] { ++fired; });
    MakeBusy();
    // The timer was due after 10 ms, so 60 ms of event processing gives it ample time to fire if
    // it were not held back.
    Spin(60);
    EXPECT_EQ(fired, 0);
    ClearBusy();
    // Once the engine is done the held timer fires at its next turn, however late a loaded machine
    // gives the loop its turn; and only once.
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired > 0; }, 600000));
    // Further turns of the loop would reveal a second firing.
    Spin(60);
    EXPECT_EQ(fired, 1);
}

INSTANTIATE_TEST_SUITE_P(BusyModes, BusyTest, ::testing::Values(0, 1, 2));

TEST_F(FatalErrorTest, ThrowingSlotSavesRecoveryProjectAndEndsTheLoop)
{
    SavingWindow window(SavingWindow::eSaves);
    EXPECT_EQ(RunWithQueuedCall("throwError"), 0);
    EXPECT_TRUE(QFile::exists(RecoverPath()));
    // Exactly one request, for the recovery file.
    EXPECT_EQ(window.m_listSaveRequests, QStringList(RecoverPath()));
    ASSERT_EQ(m_boxes.size(), 1);
    const QString text = m_boxes.first();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Client Version: V1.15.02593 (64-Bit)\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ein schwerwiegender Fehler ist aufgetreten\r\n\r\n") + kNote +
                              QStringLiteral("\r\n\r\n")))
        << text.toStdString();
    // An ordinary exception ends with the note, without the detail line that memory exhaustion
    // adds.
    EXPECT_TRUE(text.endsWith(kNote + QStringLiteral("\r\n\r\n")));
}

TEST_F(FatalErrorTest, MemoryExhaustionAddsTheDetailLine)
{
    SavingWindow window(SavingWindow::eSaves);
    EXPECT_EQ(RunWithQueuedCall("throwBadAlloc"), 0);
    ASSERT_EQ(m_boxes.size(), 1);
    const QString text = m_boxes.first();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Ein schwerwiegender Speicherfehler ist aufgetreten\r\n\r\n") + kNote))
        << text.toStdString();
    const int detail = text.lastIndexOf(QStringLiteral("Error std::bad_alloc sending event "));
    ASSERT_GE(detail, 0) << text.toStdString();
    // The detail line names the receiver by its object name, set in SetUp, and then by its class.
    EXPECT_TRUE(text.mid(detail).contains(QStringLiteral(" to object thrower ("))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Thrower)"))) << text.toStdString();
}

TEST_F(FatalErrorTest, WithoutWindowOrSaveThereIsNoNote)
{
    ASSERT_EQ(g_pHDRMainWindow, nullptr);
    EXPECT_EQ(RunWithQueuedCall("throwError"), 0);
    {
        HDRMainWindow window(-1, QString(), QString()); // nothing to save
        EXPECT_EQ(RunWithQueuedCall("throwError"), 0);
        EXPECT_EQ(window.m_listSaveRequests, QStringList(RecoverPath()));
    }
    // One box from the run without a window and one from the run whose save failed.
    ASSERT_EQ(m_boxes.size(), 2);
    for (const QString& text : m_boxes)
    {
        EXPECT_FALSE(text.contains(kNote));
        EXPECT_TRUE(text.endsWith(QStringLiteral("Ein schwerwiegender Fehler ist aufgetreten\r\n\r\n")));
    }
    EXPECT_FALSE(QFile::exists(RecoverPath()));
}

TEST_F(FatalErrorTest, FailingRecoverySaveIsCaughtToo)
{
    SavingWindow window(SavingWindow::eThrows);
    // The second exception, thrown by the save itself, must not escape either: the loop still ends
    // with 0 and a box is shown, after a single attempt.
    EXPECT_EQ(RunWithQueuedCall("throwError"), 0);
    EXPECT_EQ(window.m_listSaveRequests.size(), 1);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_FALSE(m_boxes.first().contains(kNote));
}

#include "application_test.moc"
