// The editor's entry on Linux: the version and plug-in files, installer mode, the start-up log, one
// running instance per user that takes the arguments of later starts, the start page, the language,
// the splash screen, the engine, OpenCL on a GPU when the probe allows it, the main window, the event
// loop and the shutdown in its fixed order.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QAbstractItemView>
#include <QDir>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QPointer>
#include <QSplashScreen>
#include <QSysInfo>
#include <QThread>
#include <QWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "document/CDocument.h"
#include "host/CAppPaths.h"
#include "io/CTextureLoader.h"
#include "services/CGlobalState.h"
#include "services/CStartMessage.h"
#include "host/COptions.h"
#include "app/HDRApplication.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "windows/batch/HDRBatchWindow.h"
#include "windows/stencil/CStencilPainter.h"
#include "mainwindow/HDRMainWindow.h"
#include "preview/HDRImagePreview.h"
#include "preview/HDRPreviewLabel.h"
#include "kit/HDRProgressThread.h"
#include "app/HDRStartup.h"
#include "services/HDRVersion.h"
#include "MP_calc.h"
#include "opencl/openclmanager.h"
#include "runtime/kernelthreads.h"
#include "runtime/MP_system.h"
#include "sanitizer/leak_check.h"

// The toolkit's entry for a key typed into a window, as the window system delivers it: through the
// shortcut map first, then to the focus widget. The test library types with it; the test steps below
// use it for their keys.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text = QString(), bool autoRepeat = false, ushort count = 1);

namespace
{
const char* const kSeparatorLine = "_____________________________________________________________";

// Tests end the event loop this many milliseconds after the window shows.
int TestQuitDelay()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("HALVERO_TEST_QUIT_AFTER_SHOW_MS", &ok);
    return ok && ms >= 0 ? ms : -1;
}

// How long the splash screen stays before the window shows: 2.5 s, or less for tests that start the
// editor for something other than the splash and set HALVERO_TEST_SPLASH_MS (0 .. 2500).
int SplashMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("HALVERO_TEST_SPLASH_MS", &ok);
    return ok && ms >= 0 && ms < 2500 ? ms : 2500;
}

// Tests have the shown window written to this PNG file when the loop ends.
QString TestGrabPath()
{
    return qEnvironmentVariable("HALVERO_TEST_GRAB_WINDOW");
}

// Set from a "@WaitResult" or "@Grab" trigger step until the last step has run: the run's end waits
// for them.
bool g_bTestWaitingForResult = false;
// Trigger steps whose button press has not returned yet (a press that opens a modal window returns
// when the window closes).
int g_iTestStepsActing = 0;

// Whether the post-processing result is on the screen: the HDR stage left, a current post-processing
// whose render has finished into the shared buffer at the series' size, and no render's progress
// window open.
bool TestResultRendered(QWidget* window)
{
    const HDRMainWindow* mainWindow = qobject_cast<HDRMainWindow*>(window);
    if (!mainWindow || mainWindow->IsHDRStage() || !mainWindow->Document()->CurrentPostProcessing() ||
        qobject_cast<HDRProgressWindow*>(QApplication::activeModalWidget()))
        return false;
    int width = 0, height = 0;
    return mainWindow->GetActualPPBuffer(&width, &height) && width > 0 && height > 0 &&
           mainWindow->GetActualResultBuffer(&width, &height) && width > 0 && height > 0;
}

// The grab's path without its ".png": the base of the pictures written beside it.
QString TestGrabBase()
{
    QString path = TestGrabPath();
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path.chop(4);
    return path;
}

// The retouch window draws its views from display images it builds with the engine; while another
// thread's operation holds the engine it shows no picture and tries again shortly. Asked for them here,
// it builds them as soon as the engine is free.
bool TestStencilPainterWaiting()
{
    auto* painter = qobject_cast<CStencilPainter*>(QApplication::activeModalWidget());
    if (!painter || !painter->isVisible())
        return false;
    painter->GetPixmap(0);
    painter->GetPixmap(1);
    return !painter->DisplayReady();
}

// A render's progress window is no end state, nor a gallery still drawing its tiles, a batch scan
// still loading, previewing or running, or a retouch window without its picture: a grab waits until
// they are done.
bool TestBusy()
{
    const HDRBatchWindow* batch = qobject_cast<HDRBatchWindow*>(QApplication::activeModalWidget());
    const bool batchBusy = batch && (batch->m_bLoading || (batch->m_pPreviewsThread && !batch->m_bPreviewsDone) ||
                                     batch->m_bStartRequested || batch->m_pProcessThread || batch->m_pProgressThread);
    return qobject_cast<HDRProgressWindow*>(QApplication::activeModalWidget()) ||
           (g_pHDRPresetsDockWidget && g_pHDRPresetsDockWidget->PreviewsPending()) || batchBusy ||
           TestStencilPainterWaiting();
}

// Writes a window's picture for a test. The title bar is the window manager's: the picture carries the
// title as a text of its own.
void SaveTestGrab(QWidget* window, const QString& path)
{
    QImage picture = window->grab().toImage();
    picture.setText(QStringLiteral("Title"), window->windowTitle());
    if (!picture.save(path))
        PrintLine(QStringLiteral("Window grab failed: ") + path);
}

// Ends a test run: writes the grab (the open modal window, else the main window) and leaves the loop.
// With HALVERO_TEST_QUIT_AFTER_TEXTURES set, a texture load still running is waited for first, the
// event loop going on meanwhile, so that its memory line is printed; a render under way always is.
void TestQuit(QWidget* mainWindow)
{
    if (qEnvironmentVariableIsSet("HALVERO_TEST_QUIT_AFTER_TEXTURES") && TextureLoader::IsLoading())
    {
        QTimer::singleShot(100, mainWindow, [mainWindow] { TestQuit(mainWindow); });
        return;
    }
    if (g_bTestWaitingForResult || TestBusy())
    {
        QTimer::singleShot(100, mainWindow, [mainWindow] { TestQuit(mainWindow); });
        return;
    }
    const QString grabPath = TestGrabPath();
    QWidget* shown = QApplication::activeModalWidget();
    if (!shown)
        shown = mainWindow;
    if (!grabPath.isEmpty())
    {
        // With a modal window open, the main window beneath it is written beside it ("NAME.main.png").
        SaveTestGrab(shown, grabPath);
        const QString basePath = TestGrabBase();
        if (shown != mainWindow)
            SaveTestGrab(mainWindow, basePath + QStringLiteral(".main.png"));
        // Floating docks are windows of their own: each shown one is written beside it
        // ("NAME.OBJECTNAME.png").
        for (QDockWidget* dock : mainWindow->findChildren<QDockWidget*>())
            if (dock->isFloating() && dock->isVisible() && !dock->objectName().isEmpty())
                SaveTestGrab(dock, basePath + QLatin1Char('.') + dock->objectName() + QStringLiteral(".png"));
    }
    QCoreApplication::exit(0);
}

// The start's last two timing lines, counted from the process start: the window on show, and, when
// the start opened pictures, the preview's first paint with one of them.
void StartTimingLine(double t0, const char* step)
{
    std::printf("%d ms - %s\n", static_cast<int>(MP_UI_CalcTimeDifference(t0)), step);
    std::fflush(stdout);
}

class CFirstPictureWatch : public QObject
{
public:
    CFirstPictureWatch(HDRImagePreview* preview, double t0) : QObject(preview), m_pPreview(preview), m_dStart(t0) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_pPreview->m_Pixmap.isNull())
        {
            // After this paint's own work: the line tells when the picture was on the screen.
            watched->removeEventFilter(this);
            const double start = m_dStart;
            QTimer::singleShot(0, m_pPreview, [start] { StartTimingLine(start, "Picture shown"); });
            deleteLater();
        }
        return false;
    }

private:
    HDRImagePreview* m_pPreview;
    double m_dStart;
};

// A step waits while one before it is still inside its action, unless that action waits for the user
// in a window of its own (a dialog, a question, a menu): a render, a merge or a save runs the event loop
// with or without its progress window, and a step taken there would act in the middle of it.
bool TestStepsHeldBack()
{
    const QWidget* modal = QApplication::activeModalWidget();
    return g_iTestStepsActing > 0 && !QApplication::activePopupWidget() &&
           (!modal || qobject_cast<const HDRProgressWindow*>(modal));
}

// A shown, enabled button of that object name in any window of the program, else one with that
// caption (without its "&") in the modal window; null when there is none.
QAbstractButton* TestShownButton(const QString& what)
{
    for (QWidget* top : QApplication::topLevelWidgets())
    {
        if (!top->isVisible())
            continue;
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>(what))
            if (button->isVisible() && button->isEnabled())
                return button;
    }
    if (QWidget* modal = QApplication::activeModalWidget())
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled() && QString(button->text()).remove(QLatin1Char('&')) == what)
                return button;
    return nullptr;
}

// "HALVERO_TEST_HOLD_LOAD_FOR_MESSAGE=1": the start's first load (its first progress service) waits,
// the events running, until a later start's message has been received, so that a test hands one over
// while the start loads. "Test hold: ..." on the error channel tells the test when; after two minutes
// without a message the load goes on.
void TestHoldLoad(HDRApplication& app)
{
    static bool held = false;
    if (held)
        return;
    held = true;
    PrintLine(QStringLiteral("Test hold: the load waits for a later start's message"));
    std::fprintf(stderr, "Test hold: the load waits for a later start's message\n");
    if (app.ReceivedMessageCount() == 0)
    {
        QEventLoop loop;
        QObject::connect(&app, &HDRApplication::messageQueued, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    PrintLine(QStringLiteral("Test hold: the load goes on"));
}

// Whether the file dialog a line edit belongs to has listed its folder (true for any other line edit).
// A listing that arrives after a name was typed takes the place of what was typed, which a user, slower
// than the listing, never meets; the steps wait for it.
bool TestFileDialogListed(QLineEdit* edit)
{
    QFileDialog* dialog = qobject_cast<QFileDialog*>(edit->window());
    QFileSystemModel* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
    if (!model || dialog->property("halveroTestListed").toBool())
        return true;
    if (!dialog->property("halveroTestWatched").toBool())
    {
        dialog->setProperty("halveroTestWatched", true);
        // Only the listing of the dialog's own folder counts (its parents are listed on the way).
        QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
                         [dialog](const QString& path)
                         {
                             if (QDir(path) == dialog->directory())
                                 dialog->setProperty("halveroTestListed", true);
                         });
    }
    return false;
}

void TestTriggerFrom(QWidget* window, const QStringList& names, int at);

// Whether a step may act in the window of target: once it is the active window, or after a second of
// asking for it (looked at every 20 ms), when the step goes on as it is. Otherwise the step is
// queued again.
bool TestStepWindowActive(QWidget* target, QWidget* window, const QStringList& names, int at)
{
    static int activationTries = 0;
    if (!target->isActiveWindow() && ++activationTries < 50)
    {
        target->activateWindow();
        QTimer::singleShot(20, window, [window, names, at] { TestTriggerFrom(window, names, at); });
        return false;
    }
    activationTries = 0;
    return true;
}

// Tests name objects of the window (comma-separated) that are used in turn once it shows, as a user
// would: an action is triggered, a dock raised, a button clicked. Each next one is queued before the
// current one runs, so that it comes also while a modal window of the one before is open.
void TestTriggerFrom(QWidget* window, const QStringList& names, int at)
{
    if (at >= names.size())
    {
        // A step still inside its action (one that opens a modal window may render first) holds the end
        // until its window is up or the action has returned.
        if (TestStepsHeldBack())
        {
            QTimer::singleShot(100, window, [window, names, at] { TestTriggerFrom(window, names, at); });
            return;
        }
        g_bTestWaitingForResult = false;
        return;
    }
    const QString name = names.at(at).trimmed();
    if (TestStepsHeldBack())
    {
        QTimer::singleShot(100, window, [window, names, at] { TestTriggerFrom(window, names, at); });
        return;
    }
    // "@WaitResult" holds the next step until the post-processing result has been rendered, and the
    // run's end until the steps after it have run (looked at every 100 ms; after two minutes without
    // a result the steps go on after a line saying so).
    if (name == QLatin1String("@WaitResult"))
    {
        static int polls = 0;
        g_bTestWaitingForResult = true;
        const bool rendered = TestResultRendered(window);
        if (!rendered && ++polls < 1200)
        {
            QTimer::singleShot(100, window, [window, names, at] { TestTriggerFrom(window, names, at); });
            return;
        }
        polls = 0;
        if (!rendered)
            PrintLine(QStringLiteral("Test trigger @WaitResult: no post-processing result"));
        QTimer::singleShot(0, window, [window, names, at] { TestTriggerFrom(window, names, at + 1); });
        return;
    }
    // "@Grab:WORD" writes the window as the run's end would, at this step, beside the run's grab
    // ("NAME.WORD.png"), once no render or gallery drawing is under way; the run's end waits for the
    // steps after it.
    if (name.startsWith(QLatin1String("@Grab:")))
    {
        if (TestBusy())
        {
            QTimer::singleShot(100, window, [window, names, at] { TestTriggerFrom(window, names, at); });
            return;
        }
        const QString path = TestGrabBase();
        if (!path.isEmpty())
        {
            // "@Grab:WORD:OBJECTNAME" writes that widget of the window alone.
            const QString word = name.mid(6).section(QLatin1Char(':'), 0, 0);
            const QString objectName = name.mid(6).section(QLatin1Char(':'), 1);
            QWidget* shown = QApplication::activeModalWidget();
            if (!objectName.isEmpty())
                shown = window->findChild<QWidget*>(objectName);
            if (!objectName.isEmpty() && !shown)
                PrintLine(QStringLiteral("Test trigger not found: ") + name);
            else
                SaveTestGrab(shown ? shown : window, path + QLatin1Char('.') + word + QStringLiteral(".png"));
        }
        QTimer::singleShot(0, window, [window, names, at] { TestTriggerFrom(window, names, at + 1); });
        return;
    }
    // "@Await:NAME" waits for a shown, enabled button of that object name in any window of the program
    // (the progress window's "progressContinueButton" after an error), or with that caption in the
    // modal window (a question's "Nein"), and clicks it (looked at every 50 ms; after two minutes the
    // steps go on after a line saying so).
    if (name.startsWith(QLatin1String("@Await:")))
    {
        static int awaitPolls = 0;
        QAbstractButton* button = TestShownButton(name.mid(7));
        if (!button && ++awaitPolls < 2400)
        {
            QTimer::singleShot(50, window, [window, names, at] { TestTriggerFrom(window, names, at); });
            return;
        }
        awaitPolls = 0;
        QTimer::singleShot(0, window, [window, names, at] { TestTriggerFrom(window, names, at + 1); });
        if (!button)
        {
            PrintLine(QStringLiteral("Test trigger not found: ") + name);
            return;
        }
        PrintLine(QStringLiteral("Test trigger ") + name);
        ++g_iTestStepsActing;
        button->click();
        --g_iTestStepsActing;
        return;
    }
    // "@AwaitMessage" waits until one more message of a later start has reached the editor (its queue),
    // saying "Test trigger @AwaitMessage: waiting" first, so that a test starts the later start once
    // what the steps before it opened is up. "@AwaitHandled" waits until every message received has
    // been handled. Both give up after two minutes with a line saying so.
    if (name == QLatin1String("@AwaitMessage") || name == QLatin1String("@AwaitHandled"))
    {
        static int messagesSeen = 0;
        static int messagePolls = 0;
        const HDRApplication* app = qobject_cast<HDRApplication*>(QCoreApplication::instance());
        const bool handled = name == QLatin1String("@AwaitHandled");
        if (!handled && messagePolls == 0)
            PrintLine(QStringLiteral("Test trigger ") + name + QStringLiteral(": waiting"));
        const bool met = !app || (handled ? !app->HasMessagesInHand() : app->ReceivedMessageCount() > messagesSeen);
        if (!met && ++messagePolls < 2400)
        {
            QTimer::singleShot(50, window, [window, names, at] { TestTriggerFrom(window, names, at); });
            return;
        }
        messagePolls = 0;
        if (app && !handled)
            messagesSeen = app->ReceivedMessageCount();
        PrintLine(QStringLiteral("Test trigger ") + name + (met ? QString() : QStringLiteral(": gave up")));
        QTimer::singleShot(0, window, [window, names, at] { TestTriggerFrom(window, names, at + 1); });
        return;
    }
    // "@Wait<ms>" lets that many milliseconds pass before the next one.
    if (name.startsWith(QLatin1String("@Wait")))
    {
        QTimer::singleShot(std::max(0, name.mid(5).toInt()), window,
                           [window, names, at] { TestTriggerFrom(window, names, at + 1); });
        return;
    }
    // Typing into a file dialog waits for the dialog's listing of its folder (at most five seconds: a
    // listing that came before the step leaves no sign), and, as a user types only into the window in
    // front, for the dialog to be the active window (at most a second): the dialog follows what is
    // typed into its name only while the name has the focus, and a name typed before would leave its
    // folder selected as the file to save.
    if (!name.startsWith(QLatin1Char('@')) && name.indexOf(QLatin1Char('=')) > 0)
    {
        static int listingWaits = 0;
        QLineEdit* edit = qobject_cast<QLineEdit*>(window->findChild<QObject*>(name.left(name.indexOf(QLatin1Char('=')))));
        if (edit && !TestFileDialogListed(edit) && ++listingWaits < 250)
        {
            QTimer::singleShot(20, window, [window, names, at] { TestTriggerFrom(window, names, at); });
            return;
        }
        listingWaits = 0;
        QWidget* dialog = edit ? qobject_cast<QFileDialog*>(edit->window()) : nullptr;
        if (dialog && !TestStepWindowActive(dialog, window, names, at))
            return;
    }
    // "@Key:SEQUENCE" types the key (its first chord, in Qt's portable text: "Ctrl+S", "Return") into
    // the window in front, as the window system would, once that window is the active one.
    if (name.startsWith(QLatin1String("@Key:")))
    {
        const QKeySequence sequence(name.mid(5), QKeySequence::PortableText);
        QWidget* target = QApplication::activePopupWidget();
        // The name completion's list of a file dialog, open because the folder holds names that begin
        // like the one typed, would take Return for itself; it is closed first (as Escape would).
        const int pressedKey = sequence.isEmpty() ? 0 : sequence[0].key();
        if (target && (pressedKey == Qt::Key_Return || pressedKey == Qt::Key_Enter) &&
            qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) && qobject_cast<QAbstractItemView*>(target))
        {
            target->hide();
            target = nullptr;
        }
        if (!target)
            target = QApplication::activeModalWidget();
        if (!target)
            target = window;
        if (!TestStepWindowActive(target, window, names, at))
            return;
        // Return in a file dialog ends it with the name typed before, unless a late listing of its
        // folder took the name's place or kept its accept button disabled: then the dialog is still
        // the window in front, and after a tenth of a second the name is typed again and Return
        // pressed again (for up to five seconds, then the steps go on as they are).
        const bool fileDialogReturn = (pressedKey == Qt::Key_Return || pressedKey == Qt::Key_Enter) &&
                                      qobject_cast<QFileDialog*>(target);
        if (fileDialogReturn)
        {
            const QPointer<QFileDialog> dialog(qobject_cast<QFileDialog*>(target));
            QTimer::singleShot(0, window,
                               [window, names, at, dialog]
                               {
                                   static int returnTries = 0;
                                   if (dialog && dialog->isVisible() && QApplication::activeModalWidget() == dialog &&
                                       ++returnTries < 50)
                                   {
                                       const QString typed = dialog->property("halveroTestTyped").toString();
                                       QLineEdit* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                       QWidget* focus = QApplication::focusWidget();
                                       PrintLine(QStringLiteral("Test trigger: the file dialog is still open (name \"") +
                                                 (edit ? edit->text() : QString()) + QStringLiteral("\", focus ") +
                                                 (focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') + focus->objectName()
                                                        : QStringLiteral("none")) +
                                                 QStringLiteral("), Return again"));
                                       // Typed anew over the whole name, as a user would: with the
                                       // focus in the name the dialog lets go of a stale selection.
                                       if (edit && !typed.isEmpty())
                                       {
                                           edit->setFocus();
                                           edit->selectAll();
                                           edit->insert(typed);
                                       }
                                       QTimer::singleShot(100, window,
                                                          [window, names, at] { TestTriggerFrom(window, names, at); });
                                       return;
                                   }
                                   returnTries = 0;
                                   TestTriggerFrom(window, names, at + 1);
                               });
        }
        else
            QTimer::singleShot(0, window, [window, names, at] { TestTriggerFrom(window, names, at + 1); });
        QWindow* handle = target->window()->windowHandle();
        if (sequence.isEmpty() || !handle)
        {
            PrintLine(QStringLiteral("Test trigger not understood: ") + name);
            return;
        }
        const QKeyCombination chord = sequence[0];
        const int key = chord.key();
        const Qt::KeyboardModifiers modifiers = chord.keyboardModifiers();
        QString text;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        else if (key >= 0x20 && key < 0x7f && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            text = (modifiers & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
        const QPointer<QWindow> pressed(handle);
        ++g_iTestStepsActing;
        qt_handleKeyEvent(handle, QEvent::KeyPress, key, modifiers, text);
        // The press may have ended the window it went to (a dialog accepted and gone).
        if (pressed)
            qt_handleKeyEvent(pressed, QEvent::KeyRelease, key, modifiers, text);
        --g_iTestStepsActing;
        return;
    }
    QTimer::singleShot(0, window, [window, names, at] { TestTriggerFrom(window, names, at + 1); });
    // "@Escape" leaves the open modal window as the Escape key does; "@Caption" clicks its button
    // of that caption. Without a modal window both do nothing.
    if (name.startsWith(QLatin1Char('@')))
    {
        QWidget* modal = QApplication::activeModalWidget();
        PrintLine(QStringLiteral("Test trigger ") + name + (modal ? QString() : QStringLiteral(": no modal window")));
        if (!modal)
            return;
        if (name == QLatin1String("@Escape"))
        {
            if (QDialog* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
            if (button->isVisible() && QString(button->text()).remove(QLatin1Char('&')) == name.mid(1))
            {
                button->click();
                return;
            }
        return;
    }
    // "objectName=text": the text typed into that line edit, or the entry of that text chosen in that
    // combo box.
    const int equals = name.indexOf(QLatin1Char('='));
    if (equals > 0)
    {
        const QString objectName = name.left(equals), text = name.mid(equals + 1);
        QObject* target = window->findChild<QObject*>(objectName);
        if (QLineEdit* edit = qobject_cast<QLineEdit*>(target))
        {
            // Typed over what the box holds in one change, as a user's typing over a selection: an
            // emptied file name first would have its dialog select the folder itself.
            edit->setFocus();
            edit->selectAll();
            edit->insert(text);
            emit edit->editingFinished();
            if (QFileDialog* dialog = qobject_cast<QFileDialog*>(edit->window()))
                dialog->setProperty("halveroTestTyped", text);
        }
        else if (QAbstractSpinBox* spin = qobject_cast<QAbstractSpinBox*>(target))
        {
            // Typed over the box's text; the box takes it on Return or when it loses the focus.
            spin->setFocus();
            if (QLineEdit* edit = spin->findChild<QLineEdit*>())
            {
                edit->selectAll();
                edit->insert(text);
            }
        }
        else if (QComboBox* combo = qobject_cast<QComboBox*>(target))
        {
            const int index = combo->findText(text);
            if (index < 0)
                PrintLine(QStringLiteral("Test trigger entry not found: ") + name);
            else
                combo->setCurrentIndex(index);
        }
        else
            PrintLine(QStringLiteral("Test trigger not found: ") + name);
        return;
    }
    QObject* object = window->findChild<QObject*>(name);
    // A window without a parent (the progress window) is looked in when it is the modal one.
    if (!object && QApplication::activeModalWidget())
        object = QApplication::activeModalWidget()->findChild<QObject*>(name);
    if (QAction* action = qobject_cast<QAction*>(object))
    {
        ++g_iTestStepsActing;
        action->trigger();
        --g_iTestStepsActing;
    }
    else if (QDockWidget* dock = qobject_cast<QDockWidget*>(object))
    {
        dock->show();
        dock->raise();
    }
    else if (QAbstractButton* button = qobject_cast<QAbstractButton*>(object))
    {
        ++g_iTestStepsActing;
        button->click();
        --g_iTestStepsActing;
    }
    else
        PrintLine(QStringLiteral("Test trigger not found: ") + name);
}

void TestTrigger(QWidget* window)
{
    const QString names = qEnvironmentVariable("HALVERO_TEST_TRIGGER_AFTER_SHOW");
    if (names.isEmpty())
        return;
    const QStringList list = names.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The end of the run waits for a result, grab or await step from the start, whatever the steps
    // before it take.
    g_bTestWaitingForResult = std::any_of(list.begin(), list.end(), [](const QString& step) {
        return step.trimmed() == QLatin1String("@WaitResult") || step.trimmed().startsWith(QLatin1String("@Grab:")) ||
               step.trimmed().startsWith(QLatin1String("@Await"));
    });
    QTimer::singleShot(0, window, [window, list] { TestTriggerFrom(window, list, 0); });
}
} // namespace

namespace
{
int RunEditor(int argc, char** argv)
{
    const double t0 = MP_UI_GetActualTime();

    // Paths are taken before anything moves the current folder.
    const QString startFolder = QDir::currentPath();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));

    HDRApplication app(argc, argv, QLatin1String(kApplicationKey));
    // Until the main window is on the screen, no window that closes ends the program: a file handed
    // over during the start-up opens and closes its progress window while only the splash shows.
    QApplication::setQuitOnLastWindowClosed(false);

    GuardSettingsFiles();
    WriteVersionIni();
    const bool installerMode =
        !arguments.isEmpty() && arguments.first() == QLatin1String("-InitializeAndExit");
    if (arguments.isEmpty() || installerMode)
        WritePluginIni();
    if (installerMode)
    {
        if (arguments.size() > 1)
            WriteInstallerLanguage(arguments.at(1));
        // This mode keeps no log: what could not be read or written is said on the console.
        LogSettingsProblems();
        return 0;
    }

    // A later start only hands over its message; it leaves the running instance's log alone.
    const QString startMessage = BuildStartMessage(arguments, startFolder);
    const bool secondInstance = app.isRunning();
    if (!secondInstance)
    {
        CAppPaths::MakeUserDataFolder();
        StartLogging();
    }
    PrintLine(QStringLiteral("Programm-ID: ") + QLatin1String(kApplicationKey));
    std::printf("Programm-Version: %d.%d.%d\n", kVersionMajor, kVersionMinor, kVersionBuild);
    std::fflush(stdout);
    if (secondInstance)
    {
        // The running instance's log is not this start's: its settings problems go to the console.
        LogSettingsProblems();
        PrintLine(QStringLiteral("Application already running: terminating"));
        PrintLine(QStringLiteral("SendMessage: ") + PrintableMessage(startMessage));
        // Ends with 0 only once the running editor has answered that it took the message.
        if (!app.sendMessage(startMessage))
        {
            PrintLine(QStringLiteral("SendMessage failed: the running editor did not take the message"));
            std::fprintf(stderr, "The running editor did not take the message.\n");
            return 1;
        }
        return 0;
    }

    LogSettingsProblems();
    QDir::setCurrent(CAppPaths::ProgramFolder());
    OpenStartPage();

    COptions::getInstance()->init();
    QCoreApplication::installTranslator(&COptions::getInstance()->m_QtTranslator);
    QCoreApplication::installTranslator(&COptions::getInstance()->m_Translator);
    PrintLine(QString());

    const QString installation = CAppPaths::InstallationFolder();
    auto splashImage = std::make_unique<QPixmap>(installation + QStringLiteral("/images/") +
                                                 QStringLiteral("lumivexstartuppro.png"));
    auto splash = std::make_unique<QSplashScreen>(*splashImage);
    splash->show();
    splash->showMessage(QCoreApplication::translate("SplashScreen", "Initialisiere System") +
                            QStringLiteral("\r\n"),
                        Qt::AlignBottom | Qt::AlignHCenter, QColor(240, 240, 240));
    QCoreApplication::processEvents();

    const QString systemLine = SystemLine();
    PrintLine(systemLine);
    PrintLine(QStringLiteral("QSysInfo::productVersion: ") + QSysInfo::productVersion());

    const QByteArray textures = QFile::encodeName(installation + QStringLiteral("/textures/"));
    // Slices for the processors the process may use (its affinity and CPU quota), as many as the pool runs.
    MP_UI_Init(textures.constData(), MP::UsableProcessorCount());
    // The engine's progress posts reach the progress service from here on.
    MP::SetProgressSink(HDRProgressSink);
    std::printf("Setting IdealThreadCount: %d\n", MP_UI_GetIdealThreadCount());
    std::fflush(stdout);

    // Tests of a started editor on a loaded machine may give the probe longer than a user's start waits.
    const int probeTimeoutMs = qEnvironmentVariableIntValue("HALVERO_TEST_PROBE_TIMEOUT_MS");
    const int openCLStatus = ChooseCalculationMethod(CAppPaths::ProgramFolder() + QStringLiteral("/halvero-clcheck"),
                                                     probeTimeoutMs > 0 ? probeTimeoutMs : 20000);
    InstallFreeImageErrorHandler();
    if (openCLStatus == 0)
        PrepareKernelSpeeds();

    std::printf("Argc: %d Argv: %s\n", argc, PrintableMessage(startMessage).toUtf8().constData());
    std::fflush(stdout);

    // Tests hold the start's load until a later start's message has arrived.
    const bool holdLoad = qEnvironmentVariable("HALVERO_TEST_HOLD_LOAD_FOR_MESSAGE") == QLatin1String("1");
    if (holdLoad)
        HDRProgressThread::sm_startedForTesting = [&app](quint32, quint32) { TestHoldLoad(app); };
    auto window = std::make_unique<HDRMainWindow>(openCLStatus, startMessage, systemLine);
    if (holdLoad)
        HDRProgressThread::sm_startedForTesting = nullptr;
    // Messages of later starts that came during the start-up (its load among them) are handed over
    // once the event loop runs.
    QObject::connect(&app, &HDRApplication::messageAvailable, window.get(), &HDRMainWindow::receiveMessage);
    app.startHandingOver();

    QSplashScreen* splashScreen = splash.get();
    HDRMainWindow* mainWindow = window.get();
    const int splashMs = SplashMs();
    QTimer::singleShot(splashMs, splashScreen, [splashScreen] { splashScreen->close(); });
    const bool opensPictures = !StartMessage::Split(startMessage).isEmpty();
    QTimer::singleShot(splashMs, mainWindow,
                       [mainWindow, t0, opensPictures]
                       {
                           if (opensPictures && mainWindow->m_pImagePreview)
                               mainWindow->m_pImagePreview->m_pPreviewLabel->installEventFilter(
                                   new CFirstPictureWatch(mainWindow->m_pImagePreview, t0));
                           mainWindow->show();
                           QApplication::setQuitOnLastWindowClosed(true);
                           StartTimingLine(t0, "Window shown");
                           const int quitDelay = TestQuitDelay();
                           if (quitDelay >= 0)
                               QTimer::singleShot(quitDelay, mainWindow, [mainWindow] { TestQuit(mainWindow); });
                           TestTrigger(mainWindow);
                       });

    PrintLine(QLatin1String(kSeparatorLine));
    PrintLine(QStringLiteral("Starting..."));
    StopLogging();
    std::printf("Startup-Time: %d ms\n", static_cast<int>(MP_UI_CalcTimeDifference(t0)));
    std::fflush(stdout);

    const int result = app.exec();

    MP::SetProgressSink(nullptr);
    PrintLine(QStringLiteral("Shutdown: MP_UI_Release"));
    MP_UI_Release();
    PrintLine(QStringLiteral("Shutdown: COptions::destroy"));
    COptions::destroy();
    PrintLine(QStringLiteral("Shutdown: OpenCLManager::destroy"));
    OpenCLManager::destroy();
    PrintLine(QStringLiteral("Shutdown: CGlobalState::DeleteInstance"));
    CGlobalState::DeleteInstance();
    PrintLine(QStringLiteral("Shutdown: main window"));
    window.reset();
    PrintLine(QStringLiteral("Shutdown: splash screen"));
    splash.reset();
    splashImage.reset();
    PrintLine(QStringLiteral("Shutdown: application object"));
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    const int result = RunEditor(argc, argv);
    // Once the application object has let go of what it holds (fonts among them), and before exit,
    // where the leak check could meet threads that are just ending.
    CheckLeaksNow();
    return result;
}
