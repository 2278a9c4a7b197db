#include "app/HDRApplication.h"

#include "kit/support/HDRCursor.h"

#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QMessageBox>

#include <cxxabi.h>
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
    // The start-up processes events (splash screen) before the window is there to take a message.
    if (!g_pHDRMainWindow)
    {
        m_listPendingMessages.append(message);
        return;
    }
    emit messageAvailable(message);
}

void HDRApplication::deliverPendingMessages()
{
    const QStringList pending = m_listPendingMessages;
    m_listPendingMessages.clear();
    for (const QString& message : pending)
        emit messageAvailable(message);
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
