// The program's QApplication: hands file-open events to the main window, holds back the user's input
// while the engine is busy (Escape asks the engine to stop), saves a recovery project and ends the
// program when an exception escapes an event handler, and offers the single-instance channel.
#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

class CSingleInstanceChannel;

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

signals:
    void messageAvailable(const QString& message);

public slots:
    void checkForMessage();
    // Emits the messages of later starts that arrived before the main window was connected.
    void deliverPendingMessages();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Saves what it can and tells the user; the event loop then ends with 0.
    void HandleFatalError(const QString& errorText, const QString& detail);

    void onChannelMessage(const QString& message);

    CSingleInstanceChannel* m_pChannel = nullptr;
    // Messages of later starts received while the start-up still ran (no main window yet).
    QStringList m_listPendingMessages;
};
