#include "services/CSingleInstanceChannel.h"

#include "host/CAppPaths.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{
const int kConnectTimeoutMs = 2000;
const int kSendTimeoutMs = 5000;
// The running editor answers from its event loop, which its own start-up (the OpenCL probe, the
// window's construction) keeps from running for a while on a loaded machine.
const int kAnswerTimeoutMs = 120000;

// The longest a start waits for another's turn (two connects and a listen take far less).
const int kTurnWaitMs = 5 * kConnectTimeoutMs;

// Starts of one key take turns from their try to connect to their listening: a listen puts its socket
// in place of whatever stands at the name (it is made elsewhere and renamed there), so a start between
// another one's failed connect and its listen would be replaced, and both would run as the first. The
// turn is a lock on "<socket>.lock", which the system lets go of with its process.
class CTurn
{
public:
    explicit CTurn(const QString& socketPath)
    {
        m_iFd = ::open(QFile::encodeName(socketPath + QStringLiteral(".lock")).constData(),
                       O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (m_iFd < 0 || ::flock(m_iFd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (CSingleInstanceChannel::sm_waitingForTurn)
            CSingleInstanceChannel::sm_waitingForTurn();
        // A start stopped in its turn keeps the others waiting no longer than this.
        for (int waited = 0; waited < kTurnWaitMs; waited += 10)
        {
            if (::flock(m_iFd, LOCK_EX | LOCK_NB) == 0)
                return;
            ::usleep(10000);
        }
    }
    ~CTurn()
    {
        if (m_iFd >= 0)
            ::close(m_iFd);
    }
    CTurn(const CTurn&) = delete;
    CTurn& operator=(const CTurn&) = delete;

private:
    int m_iFd = -1;
};

bool PeerIsThisUser(qintptr descriptor)
{
    struct ucred cred;
    socklen_t length = sizeof(cred);
    if (descriptor < 0 ||
        ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == ::getuid();
}
} // namespace

std::function<void()> CSingleInstanceChannel::sm_waitingForTurn;

QString CSingleInstanceChannel::SocketFolder()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && CAppPaths::IsPrivateFolder(runtime))
        return runtime;
    const QString fallback = QDir::tempPath() + QStringLiteral("/lumivex-halvero-") + QString::number(::getuid());
    return CAppPaths::MakePrivateFolder(fallback) ? fallback : QString();
}

CSingleInstanceChannel::CSingleInstanceChannel(const QString& key, QObject* parent) : QObject(parent)
{
    const QString folder = SocketFolder();
    if (key.isEmpty() || folder.isEmpty())
    {
        if (!key.isEmpty())
            qDebug("Unable to create single instance.");
        return;
    }
    m_sSocketPath = folder + QLatin1Char('/') + key;

    const CTurn turn(m_sSocketPath);
    // Two tries: a start that loses the race to listen finds the winner on its second connect.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (connectTo(m_sSocketPath))
        {
            m_bRunning = true;
            return;
        }
        // Nobody answers: a socket left by an ended instance is stale.
        QLocalServer::removeServer(m_sSocketPath);
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(m_sSocketPath))
        {
            m_pServer = server;
            connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstanceChannel::onNewConnection);
            return;
        }
        delete server;
    }
    qDebug("Unable to create single instance.");
}

CSingleInstanceChannel::~CSingleInstanceChannel()
{
    if (m_pServer)
        m_pServer->close();
}

bool CSingleInstanceChannel::isListening() const
{
    return m_pServer && m_pServer->isListening();
}

void CSingleInstanceChannel::stopListening()
{
    if (m_pServer)
        m_pServer->close();
}

bool CSingleInstanceChannel::connectTo(const QString& path)
{
    auto* socket = new QLocalSocket(this);
    socket->connectToServer(path);
    if (!socket->waitForConnected(kConnectTimeoutMs) || !PeerIsThisUser(socket->socketDescriptor()))
    {
        delete socket;
        return false;
    }
    delete m_pClient;
    m_pClient = socket;
    return true;
}

bool CSingleInstanceChannel::sendMessage(const QString& message)
{
    if (!m_bRunning || !m_pClient)
        return false;
    const QByteArray text = message.toUtf8();
    if (text.size() > kMaxMessageBytes)
        return false;
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(text.size()), frame.data());
    frame += text;
    m_pClient->write(frame);
    while (m_pClient->bytesToWrite() > 0)
        if (!m_pClient->waitForBytesWritten(kSendTimeoutMs))
            return false;
    // The receiver answers one byte once it took the message.
    const bool taken = m_pClient->waitForReadyRead(kAnswerTimeoutMs) && m_pClient->read(1) == "1";
    m_pClient->disconnectFromServer();
    return taken;
}

void CSingleInstanceChannel::onNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection())
    {
        if (!PeerIsThisUser(socket->socketDescriptor()))
        {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this,
                [this, socket]
                {
                    m_pending.remove(socket);
                    socket->deleteLater();
                });
        readFrom(socket);
    }
}

void CSingleInstanceChannel::readFrom(QLocalSocket* socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    it.value() += socket->readAll();
    QByteArray& buffer = it.value();
    if (buffer.size() < 4)
        return;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > kMaxMessageBytes || buffer.size() > 4 + static_cast<qint64>(length))
    {
        m_pending.erase(it);
        socket->abort();
        return;
    }
    if (buffer.size() < 4 + static_cast<qint64>(length))
        return;
    const QString message = QString::fromUtf8(buffer.constData() + 4, static_cast<int>(length));
    m_pending.erase(it);
    socket->write("1");
    socket->flush();
    // Handed on from the event loop, not from within the socket's readyRead: a receiver runs events
    // (a load shows its progress), the sender leaves once it has the answer, and the deleteLater of
    // its disconnect would free the socket while its signal is still being delivered.
    QMetaObject::invokeMethod(
        this, [this, message] { emit messageAvailable(message); }, Qt::QueuedConnection);
}
