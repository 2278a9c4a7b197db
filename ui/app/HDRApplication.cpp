#include "app/HDRApplication.h"

#include "kit/support/HDRCursor.h"

#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <typeinfo>

#include "host/CEngineModes.h"
#include "services/CDialogAnswerer.h"
#include "services/CSingleInstanceChannel.h"
#include "mainwindow/HDRMainWindow.h"
#include "kit/HDRProgressThread.h"
#include "services/HDRVersion.h"
#include "MP_calc.h"

namespace
{
// A type's readable name ("QTimerEvent", not the compiler's mangled form).
QByteArray TypeName(const std::type_info& type)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QByteArray name = status == 0 && readable ? QByteArray(readable) : QByteArray(type.name());
    std::free(readable);
    return name;
}

// Input of the user that must not start anything while the engine works.
bool IsUserInput(QEvent::Type type)
{
    switch (type)
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
    case QEvent::StatusTip:
        return true;
    default:
        return false;
    }
}

// How often the queue of later starts' messages looks whether the window can take one.
const int kHandOverPollMs = 100;

bool IsPartOf(const QObject* object, const QObject* ancestor)
{
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}
} // namespace

HDRApplication::HDRApplication(int& argc, char** argv, const QString& key) : QApplication(argc, argv)
{
    // Cursors need the application object: they become arrows here and are given back before it goes.
    HDRCursor::SetAllToArrow();
    installEventFilter(this);
    // No macOS version names on this system: the translated word and ": ".
    m_sOperatingSystem = tr("Betriebssystem") + QStringLiteral(": ");
    if (!key.isEmpty())
    {
        m_pChannel = new CSingleInstanceChannel(key, this);
        connect(m_pChannel, &CSingleInstanceChannel::messageAvailable, this,
                &HDRApplication::onChannelMessage);
        m_pHandOverTimer = new QTimer(this);
        m_pHandOverTimer->setInterval(kHandOverPollMs);
        connect(m_pHandOverTimer, &QTimer::timeout, this, &HDRApplication::handOverPending);
        // Once the event loop has ended nothing more is handed over: a later start is not answered
        // any more and runs as an editor of its own.
        connect(this, &QCoreApplication::aboutToQuit, this,
                [this]
                {
                    m_pChannel->stopListening();
                    m_pHandOverTimer->stop();
                    for (const QString& message : std::as_const(m_listPendingMessages))
                        std::printf("Message not handed over, the editor ends: %s\n",
                                    QString(message).replace(QChar(0), QLatin1Char(' ')).toUtf8().constData());
                    std::fflush(stdout);
                });
    }
}

HDRApplication::~HDRApplication()
{
    removeEventFilter(this);
    delete m_pChannel;
    m_pChannel = nullptr;
    HDRCursor::SetAllToArrow();
}

bool HDRApplication::isRunning() const
{
    return m_pChannel && m_pChannel->isRunning();
}

bool HDRApplication::sendMessage(const QString& message)
{
    return m_pChannel && m_pChannel->sendMessage(message);
}

void HDRApplication::onChannelMessage(const QString& message)
{
    // The sender has its answer already: from here on the message is this editor's to keep. It waits
    // in the queue whatever the editor is doing (starting up, loading, a modal window open).
    ++m_iReceivedMessages;
    m_listPendingMessages.append(message);
    std::printf("Message queued: %s\n", QString(message).replace(QChar(0), QLatin1Char(' ')).toUtf8().constData());
    std::fflush(stdout);
    emit messageQueued();
    if (m_bTakingMessages)
        handOverPending();
}

void HDRApplication::startHandingOver()
{
    m_bTakingMessages = true;
    // From the event loop: the caller (the start-up) has not run it yet.
    if (!m_listPendingMessages.isEmpty() && m_pHandOverTimer)
        m_pHandOverTimer->start();
}

bool HDRApplication::CanHandOver() const
{
    // A load or calculation, a modal window (a question, the batch window, the selective painter, a
    // file dialog) or an open menu has the user's attention; a message handled then would act in its
    // middle.
    return m_bTakingMessages && !m_bHandingOver && !HDRProgressThread::Instance() && !IsEngineBusy() &&
           !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void HDRApplication::handOverPending()
{
    if (m_listPendingMessages.isEmpty())
    {
        if (m_pHandOverTimer)
            m_pHandOverTimer->stop();
        return;
    }
    if (!CanHandOver())
    {
        if (m_pHandOverTimer && !m_pHandOverTimer->isActive())
            m_pHandOverTimer->start();
        return;
    }
    const QString message = m_listPendingMessages.takeFirst();
    // The window's handling runs events (a load shows its progress, a question waits for the user):
    // the timer firing meanwhile hands nothing over until it has returned.
    struct SHandingOver
    {
        bool& flag;
        explicit SHandingOver(bool& f) : flag(f) { flag = true; }
        ~SHandingOver() { flag = false; }
    };
    {
        const SHandingOver handing(m_bHandingOver);
        emit messageAvailable(message);
    }
    if (m_pHandOverTimer)
    {
        if (m_listPendingMessages.isEmpty())
            m_pHandOverTimer->stop();
        else if (!m_pHandOverTimer->isActive())
            m_pHandOverTimer->start();
    }
}

void HDRApplication::checkForMessage()
{
    // Messages arrive through the socket's own notifications; nothing to poll.
}

bool HDRApplication::IsEngineBusy()
{
    return MP_UI_GetBlockUserMode() != 0 || MP_UI_GetAnimMode() == 1 ||
           MP_UI_GetShowPreviewGenerationMode() > 0;
}

bool HDRApplication::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen)
    {
        const QString path = static_cast<QFileOpenEvent*>(event)->file();
        if (g_pHDRMainWindow)
            g_pHDRMainWindow->InterpretReceivedMessage(path);
        else
            m_sMessage = path;
        return true;
    }
    return QApplication::event(event);
}

bool HDRApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsEngineBusy())
        return QApplication::eventFilter(watched, event);
    // The single-instance channel answers a later start while the engine works: the start waits for
    // that answer, and the message waits in the queue until the engine is done.
    if (event->type() == QEvent::SockAct && m_pChannel && IsPartOf(watched, m_pChannel))
        return QApplication::eventFilter(watched, event);
    // The progress window stays usable: after an error its continue button is the only way on.
    if (auto* widget = qobject_cast<QWidget*>(watched);
        widget && qobject_cast<HDRProgressWindow*>(widget->window()))
        return QApplication::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress)
    {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        {
            EngineModes::ReportEscapePressed();
            return true;
        }
        return false;
    }
    // Timers and socket notifiers fire again once the engine is done; queued calls, progress posts
    // and everything else not typed by the user pass, so a worker never waits on a held-back call.
    if (IsUserInput(type) || type == QEvent::Timer || type == QEvent::SockAct)
        return true;
    return false;
}

bool HDRApplication::notify(QObject* receiver, QEvent* event)
{
    try
    {
        return QApplication::notify(receiver, event);
    }
    catch (const std::bad_alloc& e)
    {
        const QByteArray eventType = TypeName(typeid(*event));
        const QByteArray objectName = receiver ? receiver->objectName().toLocal8Bit() : QByteArray();
        const QByteArray objectType = receiver ? TypeName(typeid(*receiver)) : QByteArray();
        const QString detail =
            QString::asprintf("Error %s sending event %s to object %s (%s)", e.what(), eventType.constData(),
                              objectName.constData(), objectType.constData());
        HandleFatalError(tr("Ein schwerwiegender Speicherfehler ist aufgetreten"), detail);
    }
    catch (...)
    {
        HandleFatalError(tr("Ein schwerwiegender Fehler ist aufgetreten"), QString());
    }
    return false;
}

void HDRApplication::HandleFatalError(const QString& errorText, const QString& detail)
{
    QMessageBox box;
    bool saved = false;
    if (g_pHDRMainWindow)
    {
        // The recovery save runs on a damaged state: whatever it throws must not end the process.
        try
        {
            saved = g_pHDRMainWindow->SaveProjectFromFilePath(g_pHDRMainWindow->m_sUserDataPath +
                                                              QStringLiteral("Recover.lumivexProject"));
        }
        catch (...)
        {
            saved = false;
        }
    }
    const QString crlf = QStringLiteral("\r\n");
    QString text = tr("Client Version") + QStringLiteral(": ") + QLatin1String(kVersionText) +
                   QStringLiteral(" (64-Bit)") + crlf + m_sOperatingSystem + crlf + crlf + errorText + crlf +
                   crlf;
    if (saved)
        text += tr("Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären "
                   "Programmstart automatisch geladen.") +
                crlf + crlf;
    text += detail;
    box.setText(text);
    CDialogAnswerer::ExecMessageBox(&box);
    QCoreApplication::exit(0);
}
