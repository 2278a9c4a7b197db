// One running editor per user and key: the first start listens on a local socket named by the key in
// a folder only the user can enter; a later start connects and hands over its start message. Every
// peer's user id is checked, messages are capped at 1 MiB, a stale socket is removed and a start that
// loses the race to listen sends instead; starts at the same moment take turns from their try to
// connect to their listening. Without a safe folder the channel stays off.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

class CSingleInstanceChannel : public QObject
{
    Q_OBJECT

public:
    static const qint64 kMaxMessageBytes = 1024 * 1024;

    explicit CSingleInstanceChannel(const QString& key, QObject* parent = nullptr);
    ~CSingleInstanceChannel() override;

    // True when another instance listened first.
    bool isRunning() const { return m_bRunning; }
    // True while this instance receives messages.
    bool isListening() const;
    // Takes no more messages (the program ends): a later start then runs as the first instance.
    void stopListening();
    // Sends to the running instance and waits until it took the message; false for a first instance
    // or when the message could not be delivered.
    bool sendMessage(const QString& message);

    // The folder that holds the socket: $XDG_RUNTIME_DIR when it is the user's own and closed to
    // others, else a 0700 folder of the user's in the temporary folder; empty when neither is safe.
    static QString SocketFolder();

    // Called when a start finds another one in its turn and waits for it (tests).
    static std::function<void()> sm_waitingForTurn;

signals:
    // Emitted from the event loop, never from within a connection's own signal: a receiver may run
    // events while the sender's connection goes.
    void messageAvailable(const QString& message);

private slots:
    void onNewConnection();

private:
    void readFrom(QLocalSocket* socket);
    bool connectTo(const QString& path);

    QString m_sSocketPath;
    QLocalServer* m_pServer = nullptr;
    QLocalSocket* m_pClient = nullptr;
    bool m_bRunning = false;
    QHash<QLocalSocket*, QByteArray> m_pending;
};
