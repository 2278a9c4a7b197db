// The program's QApplication: hands file-open events to the main window, holds back the user's input
// while the engine is busy (Escape asks the engine to stop), saves a recovery project and ends the
// program when an exception escapes an event handler, and offers the single-instance channel. The
// messages of later starts wait in a queue until the main window can take them: not before it is
// connected, nor while a load or calculation runs, a modal window or a menu is open, or an earlier
// message is still being handled; then they are handed over one by one, in the order they came.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

class CSingleInstanceChannel;
class QTimer;

class HDRApplication : public QApplication
{
    Q_OBJECT

public:
    // An empty key leaves the single-instance channel off.
    HDRApplication(int& argc, char** argv, const QString& key);
    ~HDRApplication() override;

    bool isRunning() const;
    bool sendMessage(const QString& message);
    // True while the engine runs a long operation (block mode, animation mode 1 or a preview being
    // generated).
    static bool IsEngineBusy();

    // The path of the last file-open event before the main window existed.
    QString m_sMessage;
    QString m_sOperatingSystem;

    // Messages of later starts received so far (queued or handed over).
    int ReceivedMessageCount() const { return m_iReceivedMessages; }
    // Whether a received message waits in the queue or is being handled by the window.
    bool HasMessagesInHand() const { return !m_listPendingMessages.isEmpty() || m_bHandingOver; }

signals:
    // One message of a later start, handed to the window (connect it before startHandingOver).
    void messageAvailable(const QString& message);
    // A message of a later start was received and waits in the queue.
    void messageQueued();

public slots:
    void checkForMessage();
    // The main window is connected: from now on the queue is handed over from the event loop, whenever
    // the window can take a message.
    void startHandingOver();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Saves what it can and tells the user; the event loop then ends with 0.
    void HandleFatalError(const QString& errorText, const QString& detail);

    void onChannelMessage(const QString& message);
    // Whether the window can take a message now.
    bool CanHandOver() const;
    // Hands the first queued message over when the window can take it; else looks again later.
    void handOverPending();

    CSingleInstanceChannel* m_pChannel = nullptr;
    // Messages of later starts not handed over yet, oldest first.
    QStringList m_listPendingMessages;
    QTimer* m_pHandOverTimer = nullptr;
    bool m_bTakingMessages = false;
    bool m_bHandingOver = false;
    int m_iReceivedMessages = 0;
};
