// The single-instance channel: a second channel of the same key finds the first and hands over its
// message whole; starts at the same moment take turns and find one another; the socket lies only in a
// folder closed to other users; a stale socket is replaced;
// an oversized message is refused; a receiver that runs events while the sender leaves meets no
// connection freed beneath the channel.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/CSingleInstanceChannel.h"

namespace
{
class ChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_savedRuntime); }

    // Sends from a thread of its own (the send waits for the receiver's answer) and runs this
    // thread's events until the receiver got as many messages as expected.
    bool SendAndReceive(const QString& key, const QString& message, QStringList* received, int expected)
    {
        bool sent = false;
        bool running = false;
        std::thread sender(
            [&]
            {
                CSingleInstanceChannel second(key);
                running = second.isRunning();
                sent = second.sendMessage(message);
            });
        QElapsedTimer timer;
        timer.start();
        while (received->size() < expected && timer.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        sender.join();
        return running && sent;
    }

    QTemporaryDir m_runtime;
    QByteArray m_savedRuntime;
};
} // namespace

TEST_F(ChannelTest, SecondInstanceHandsOverItsMessageWhole)
{
    CSingleInstanceChannel first(QStringLiteral("TEST_KEY_A"));
    ASSERT_TRUE(first.isListening());
    EXPECT_FALSE(first.isRunning());
    EXPECT_FALSE(first.sendMessage(QStringLiteral("nothing to send to")));
    QStringList received;
    QObject::connect(&first, &CSingleInstanceChannel::messageAvailable,
                     [&received](const QString& message) { received.append(message); });

    const QString withUmlauts =
        QString::fromUtf8("/tmp/Über Straßen/ä ö ü.jpg") + QChar(0) + QStringLiteral("/tmp/b c.jpg");
    const QString large(200000, QLatin1Char('x'));
    EXPECT_TRUE(SendAndReceive(QStringLiteral("TEST_KEY_A"), withUmlauts, &received, 1));
    EXPECT_TRUE(SendAndReceive(QStringLiteral("TEST_KEY_A"), QString(), &received, 2));
    EXPECT_TRUE(SendAndReceive(QStringLiteral("TEST_KEY_A"), large, &received, 3));
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[0], withUmlauts);
    EXPECT_EQ(received[1], QString());
    EXPECT_EQ(received[2], large);
    EXPECT_EQ(QFileInfo(m_runtime.path() + QStringLiteral("/TEST_KEY_A")).exists(), true);
}

// The receiver may run events for long (a load shows its progress) while the sender, which has its
// answer, leaves and its connection goes: the connection must not go while it is still delivering the
// data that carried the message (the channel would touch it after the receiver returned). The test
// watches each connection: the end of its read notifications (a slot after the channel's) and its end.
TEST_F(ChannelTest, AConnectionOutlivesTheDeliveryOfItsMessageWhateverTheReceiverDoes)
{
    const QString key = QStringLiteral("TEST_KEY_E");
    // Before the channel: its end ends any connection left, which the watch counts.
    int readsDelivered = 0;
    int connectionsGone = 0;
    int goneWhileDelivering = 0;
    CSingleInstanceChannel first(key);
    ASSERT_TRUE(first.isListening());
    auto* server = first.findChild<QLocalServer*>();
    ASSERT_TRUE(server);
    QObject::connect(server, &QLocalServer::newConnection,
                     [&]
                     {
                         for (QLocalSocket* connection : server->findChildren<QLocalSocket*>())
                         {
                             if (connection->property("watched").toBool())
                                 continue;
                             connection->setProperty("watched", true);
                             QObject::connect(connection, &QLocalSocket::readyRead, [&] { ++readsDelivered; });
                             QObject::connect(connection, &QObject::destroyed,
                                              [&]
                                              {
                                                  ++connectionsGone;
                                                  if (readsDelivered == 0)
                                                      ++goneWhileDelivering;
                                              });
                         }
                     });

    const QString message = QStringLiteral("/tmp/a.jpg") + QChar(0) + QStringLiteral("/tmp/b.jpg");
    bool sent = false;
    std::thread sender(
        [&]
        {
            CSingleInstanceChannel second(key);
            sent = second.sendMessage(message);
        });
    QStringList received;
    QObject::connect(&first, &CSingleInstanceChannel::messageAvailable,
                     [&](const QString& text)
                     {
                         received.append(text);
                         // The answer went out before the message was handed on: the sender ends by
                         // itself. Events then run until its connection is gone.
                         sender.join();
                         QElapsedTimer timer;
                         timer.start();
                         while (connectionsGone == 0 && timer.elapsed() < 600000)
                             QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                     });
    QElapsedTimer timer;
    timer.start();
    while ((received.isEmpty() || connectionsGone == 0) && timer.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (sender.joinable())
        sender.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(received, QStringList{message});
    EXPECT_EQ(connectionsGone, 1);
    EXPECT_EQ(goneWhileDelivering, 0);
}

// Two starts at the same moment: while one is between its failed try to connect and its listening
// (its turn, here taken by the test), the other waits; it then finds the first one listening and hands
// over to it, instead of putting its own socket in the first one's place and running as a second
// first instance.
TEST_F(ChannelTest, AStartWaitsForAnotherStartsTurnAndFindsIt)
{
    const QString path = m_runtime.path() + QStringLiteral("/TEST_KEY_F");
    const int turn = ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(turn, 0);
    ASSERT_EQ(::flock(turn, LOCK_EX | LOCK_NB), 0);
    std::mutex mutex;
    std::condition_variable changed;
    bool waiting = false, ended = false, running = false, listening = true;
    CSingleInstanceChannel::sm_waitingForTurn = [&] {
        const std::lock_guard<std::mutex> lock(mutex);
        waiting = true;
        changed.notify_all();
    };
    std::thread later([&] {
        {
            CSingleInstanceChannel channel(QStringLiteral("TEST_KEY_F"));
            running = channel.isRunning();
            listening = channel.isListening();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        changed.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return waiting || ended; });
    }
    // The first start listens in its turn, then lets go of it.
    QLocalServer first;
    first.setSocketOptions(QLocalServer::UserAccessOption);
    const bool firstListens = first.listen(path);
    ::close(turn);
    later.join();
    CSingleInstanceChannel::sm_waitingForTurn = nullptr;
    EXPECT_TRUE(firstListens);
    EXPECT_TRUE(running);
    EXPECT_FALSE(listening);
}

TEST_F(ChannelTest, StaleSocketIsReplaced)
{
    // A socket file left by an instance that ended without removing it.
    const QByteArray path = QFile::encodeName(m_runtime.path() + QStringLiteral("/TEST_KEY_B"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(path)));

    CSingleInstanceChannel first(QStringLiteral("TEST_KEY_B"));
    EXPECT_FALSE(first.isRunning());
    EXPECT_TRUE(first.isListening());
}

TEST_F(ChannelTest, OversizedMessageIsRefused)
{
    CSingleInstanceChannel first(QStringLiteral("TEST_KEY_C"));
    ASSERT_TRUE(first.isListening());
    int received = 0;
    QObject::connect(&first, &CSingleInstanceChannel::messageAvailable,
                     [&received](const QString&) { ++received; });

    QLocalSocket client;
    client.connectToServer(m_runtime.path() + QStringLiteral("/TEST_KEY_C"));
    ASSERT_TRUE(client.waitForConnected(2000));
    QByteArray header(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(CSingleInstanceChannel::kMaxMessageBytes + 1), header.data());
    client.write(header + QByteArray(64, 'x'));
    client.flush();
    QElapsedTimer timer;
    timer.start();
    while (client.state() == QLocalSocket::ConnectedState && timer.elapsed() < 600000)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        client.waitForDisconnected(10);
    }
    EXPECT_NE(client.state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(received, 0);
}

TEST_F(ChannelTest, OpenRuntimeFolderIsNotUsed)
{
    ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0755);
    const QString folder = CSingleInstanceChannel::SocketFolder();
    EXPECT_NE(folder, m_runtime.path());
    if (!folder.isEmpty())
    {
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u);
        EXPECT_EQ(st.st_uid, ::getuid());
    }
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_NE(CSingleInstanceChannel::SocketFolder(), QString());
}

TEST_F(ChannelTest, EmptyKeyLeavesTheChannelOff)
{
    CSingleInstanceChannel channel{QString()};
    EXPECT_FALSE(channel.isRunning());
    EXPECT_FALSE(channel.isListening());
    EXPECT_FALSE(channel.sendMessage(QStringLiteral("x")));
}

TEST_F(ChannelTest, PeerOfAnotherUserIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    CSingleInstanceChannel first(QStringLiteral("TEST_KEY_D"));
    ASSERT_TRUE(first.isListening());
    int received = 0;
    QObject::connect(&first, &CSingleInstanceChannel::messageAvailable,
                     [&received](const QString&) { ++received; });
    // Open the way on purpose, so that only the check of the peer's user stands in between.
    const QByteArray path = QFile::encodeName(m_runtime.path() + QStringLiteral("/TEST_KEY_D"));
    // The folders above it (the test program's temporary folder) are opened for the other user too,
    // up to the first one anyone may pass.
    for (QDir folder(m_runtime.path()); !folder.isRoot(); folder.cdUp())
    {
        struct stat info = {};
        const QByteArray name = QFile::encodeName(folder.absolutePath());
        if (::stat(name.constData(), &info) != 0 || (info.st_mode & S_IXOTH))
            break;
        ::chmod(name.constData(), (info.st_mode & 07777) | 0711);
    }
    ::chmod(path.constData(), 0777);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Only plain system calls between fork and _exit.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            ::_exit(3);
        const char frame[] = {0, 0, 0, 5, 'e', 'v', 'i', 'l', '!'};
        if (::write(fd, frame, sizeof(frame)) != static_cast<ssize_t>(sizeof(frame)))
            ::_exit(4);
        char answer = 0;
        // The server closes the connection without an answer.
        const ssize_t n = ::read(fd, &answer, 1);
        ::_exit(n == 0 || n < 0 ? 0 : 5);
    }
    int status = -1;
    QElapsedTimer timer;
    timer.start();
    while (::waitpid(child, &status, WNOHANG) == 0 && timer.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(received, 0);
}
