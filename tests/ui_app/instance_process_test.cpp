// One running editor per user: later starts hand their arguments to it and end with 0.
#include <QFileInfo>
#include <QImage>
#include <QtEndian>
#include <QThread>

#include "editor_process.h"
#include "sample_bracket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

TEST_F(EditorProcessTest, LaterStartsHandOverTheirArgumentsAndEnd)
{
    QProcess first;
    first.setProcessChannelMode(QProcess::SeparateChannels);
    // The first editor stays up until the test ends it: each later start is a whole editor start of its
    // own, which on a loaded machine takes longer than any short stay would allow.
    Start(&first, {}, Environment(600000));
    QByteArray output;
    // A start that arrives while the first is still starting up: its message waits for the window
    // (it lands in the first's start-up log when it arrives before the log is closed).
    const QString socket = m_runtime.path() + QStringLiteral("/LUMIVEX_HALVERO_1_3_CD679EE8");
    QElapsedTimer waiting;
    waiting.start();
    while (!QFileInfo::exists(socket) && waiting.elapsed() < 60000)
        QThread::msleep(5);
    const SRun early = Run({QStringLiteral("/early/one.txt")}, Environment());
    EXPECT_EQ(early.exitCode, 0) << early.err.constData();
    ASSERT_TRUE(WaitForEditorOutput(&first, &output, "Startup-Time:", 60000)) << output.constData();
    {
        // A loaded machine can deliver the early message well after the window is up.
        const QByteArray line("Command Line Load:/early/one.txt\n");
        QByteArray both;
        QElapsedTimer settle;
        settle.start();
        do
        {
            first.waitForReadyRead(100);
            output += first.readAllStandardOutput();
            QFile log(UserFile(QStringLiteral("startup.log")));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            both = log.readAll() + output;
        } while (!both.contains(line) && settle.elapsed() < 30000);
        EXPECT_TRUE(both.contains(line)) << both.constData();
    }

    QTemporaryDir work;
    const QString umlauts = QString::fromUtf8("/tmp/Fotos mit Ümläuten/Straße im Licht.txt");
    const SRun second = Run({umlauts, QStringLiteral("relativ mit blank.txt")}, Environment(), work.path());
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.err.constData();
    EXPECT_FALSE(second.out.contains("Shutdown:"));
    EXPECT_TRUE(InOrder(Lines(second.out), {QStringLiteral("Programm-ID: LUMIVEX_HALVERO_1_3_CD679EE8"),
                                            QStringLiteral("Application already running: terminating"),
                                            QStringLiteral("SendMessage: *")}));
    const QString relative = work.path() + QStringLiteral("/relativ mit blank.txt");
    EXPECT_TRUE(WaitForEditorOutput(&first, &output, ("Command Line Load:" + umlauts + " " + relative).toUtf8(), 60000))
        << output.constData();

    // A later start over a version ini that became a folder says so on its console: the running
    // instance's log is not its own.
    ASSERT_TRUE(QFile::remove(VersionIni()));
    ASSERT_TRUE(QDir().mkpath(VersionIni()));
    const SRun empty = Run({}, Environment());
    EXPECT_EQ(empty.exitCode, 0) << empty.err.constData();
    EXPECT_TRUE(empty.out.contains(QFile::encodeName(VersionIni())) && empty.out.contains("Ordner"))
        << empty.out.constData();
    EXPECT_TRUE(WaitForEditorOutput(&first, &output, "Message received: \n", 60000)) << output.constData();

    // Two starts at nearly the same moment: both messages arrive.
    QProcess quickA, quickB;
    Start(&quickA, {QStringLiteral("/q/one.txt")}, Environment());
    Start(&quickB, {QStringLiteral("/q/two.txt")}, Environment());
    ASSERT_TRUE(quickA.waitForFinished(600000));
    ASSERT_TRUE(quickB.waitForFinished(600000));
    EXPECT_EQ(quickA.exitCode(), 0) << quickA.readAllStandardError().constData();
    EXPECT_EQ(quickB.exitCode(), 0) << quickB.readAllStandardError().constData();
    EXPECT_TRUE(WaitForEditorOutput(&first, &output, "Command Line Load:/q/one.txt\n", 60000))
        << output.constData();
    EXPECT_TRUE(WaitForEditorOutput(&first, &output, "Command Line Load:/q/two.txt\n", 60000))
        << output.constData();

    const QStringList lines = Lines(output);
    EXPECT_TRUE(InOrder(lines, {QStringLiteral("Message received: ") + umlauts + QLatin1Char(' ') + relative,
                                QStringLiteral("Command Line Load:") + umlauts + QLatin1Char(' ') + relative,
                                QStringLiteral("InterpretReceivedMessage: *"),
                                QStringLiteral("Message received: ")}));

    // The later starts left the running instance's start-up log as it was.
    {
        QFile log(UserFile(QStringLiteral("startup.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        EXPECT_TRUE(text.startsWith("Programm-ID: LUMIVEX_HALVERO_1_3_CD679EE8\n")) << text.constData();
        EXPECT_TRUE(text.contains("\nStarting...\n"));
        EXPECT_FALSE(text.contains('\0'));
        EXPECT_FALSE(text.contains("Application already running"));
    }

    // A start after the first instance was killed (its socket left behind) is a first instance again.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(600000));
    const SRun again = Run({}, Environment());
    EXPECT_EQ(again.exitCode, 0) << again.err.constData();
    EXPECT_TRUE(again.out.contains("Shutdown: application object"));
}

namespace
{
// Reads a running editor's error channel until the text arrives (or the editor ends).
bool WaitForEditorErrors(QProcess* process, QByteArray* collected, const QByteArray& text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!collected->contains(text) && timer.elapsed() < timeoutMs && process->state() != QProcess::NotRunning)
    {
        process->waitForReadyRead(100);
        *collected += process->readAllStandardError();
    }
    *collected += process->readAllStandardError();
    return collected->contains(text);
}

// The sample writer's bracket named `name` in a folder of that name: its files by name.
QStringList NamedBracket(const QString& base, const QString& name)
{
    const QString folder = base + QLatin1Char('/') + name;
    TestSupport::WriteSampleBracket(folder, 160, 106, name);
    QStringList files;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files << folder + QLatin1Char('/') + file;
    return files;
}
} // namespace

// A later start while the first still loads its start bracket: the message is taken (the later start
// ends with 0), waits for the load, and its bracket replaces the first once the save question is
// answered. The first start's load is held until the message has come, so no timing decides.
TEST_F(EditorProcessTest, AStartDuringTheFirstLoadIsTakenOnceTheLoadEnds)
{
    QTemporaryDir files;
    const QStringList firstBracket = NamedBracket(files.path(), QStringLiteral("first"));
    const QStringList secondBracket = NamedBracket(files.path(), QStringLiteral("second"));
    ASSERT_EQ(firstBracket.size(), 3);
    ASSERT_EQ(secondBracket.size(), 3);

    QProcess editor;
    editor.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = Environment(0);
    const QString grab = m_home.path() + QStringLiteral("/end.png");
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    env.insert(QStringLiteral("HALVERO_TEST_HOLD_LOAD_FOR_MESSAGE"), QStringLiteral("1"));
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"), QStringLiteral("@Await:Nein,@AwaitHandled"));
    Start(&editor, firstBracket, env);
    QByteArray errors;
    ASSERT_TRUE(WaitForEditorErrors(&editor, &errors, "Test hold: the load waits", 600000)) << errors.constData();

    const SRun second = Run(secondBracket, Environment());
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0) << second.out.constData() << second.err.constData();
    EXPECT_FALSE(second.out.contains("SendMessage failed"));

    ASSERT_TRUE(editor.waitForFinished(600000));
    EXPECT_EQ(editor.exitCode(), 0);
    const QByteArray out = editor.readAllStandardOutput();
    const QString secondMessage = secondBracket.join(QLatin1Char(' '));
    // Taken while the start's load was held, handed over after it.
    EXPECT_TRUE(InOrder(LogLines(), {QStringLiteral("Test hold: the load waits for a later start's message"),
                                     QStringLiteral("Message queued: ") + secondMessage,
                                     QStringLiteral("Test hold: the load goes on"),
                                     QStringLiteral("*Load: ") + firstBracket.last()}));
    EXPECT_TRUE(InOrder(Lines(out), {QStringLiteral("Message received: ") + secondMessage,
                                     QStringLiteral("Test trigger @Await:Nein"),
                                     QStringLiteral("*Load: ") + secondBracket.last(),
                                     QStringLiteral("Test trigger @AwaitHandled")}));
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull()) << out.constData();
    EXPECT_TRUE(picture.text(QStringLiteral("Title")).contains(QStringLiteral("second/second_ev")))
        << picture.text(QStringLiteral("Title")).toStdString();
}

// A later start while the batch window is open waits until it is closed; a folder handed over is
// reported in the progress window like a file that is no image, its continue button goes on, and the
// editor then takes the next start's bracket.
TEST_F(EditorProcessTest, AStartWaitsForTheModalWindowAndAFolderIsReported)
{
    QTemporaryDir files;
    const QStringList bracket = NamedBracket(files.path(), QStringLiteral("second"));
    const QString folder = files.path() + QStringLiteral("/Fotos");
    ASSERT_TRUE(QDir().mkpath(folder));

    QProcess editor;
    editor.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = Environment(0);
    const QString grab = m_home.path() + QStringLiteral("/end.png");
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"),
               QStringLiteral("exposureSeriesBrowseAct,@AwaitMessage,@Escape,@Await:progressContinueButton,"
                              "@AwaitMessage,@AwaitHandled"));
    Start(&editor, {}, env);
    QByteArray out;
    const QByteArray waiting("Test trigger @AwaitMessage: waiting\n");
    ASSERT_TRUE(WaitForEditorOutput(&editor, &out, waiting, 600000)) << out.constData();
    const SRun withFolder = Run({folder}, Environment());
    EXPECT_EQ(withFolder.exitCode, 0) << withFolder.out.constData() << withFolder.err.constData();

    // The second wait begins once the folder's report was continued.
    QElapsedTimer timer;
    timer.start();
    while (out.count(waiting) < 2 && editor.state() != QProcess::NotRunning && timer.elapsed() < 600000)
    {
        editor.waitForReadyRead(100);
        out += editor.readAllStandardOutput();
    }
    ASSERT_EQ(out.count(waiting), 2) << out.constData();
    const SRun withBracket = Run(bracket, Environment());
    EXPECT_EQ(withBracket.exitCode, 0) << withBracket.out.constData() << withBracket.err.constData();

    ASSERT_TRUE(editor.waitForFinished(600000));
    EXPECT_EQ(editor.exitCode(), 0);
    out += editor.readAllStandardOutput();
    EXPECT_FALSE(out.contains("Test trigger not found")) << out.constData();
    EXPECT_TRUE(InOrder(Lines(out), {QStringLiteral("Message queued: ") + folder, QStringLiteral("Test trigger @Escape"),
                                     QStringLiteral("Message received: ") + folder,
                                     QStringLiteral("Not an image: ") + folder,
                                     QStringLiteral("Test trigger @Await:progressContinueButton"),
                                     QStringLiteral("Message received: ") + bracket.join(QLatin1Char(' ')),
                                     QStringLiteral("Test trigger @AwaitHandled")}));
    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull()) << out.constData();
    EXPECT_TRUE(picture.text(QStringLiteral("Title")).contains(QStringLiteral("second/second_ev")))
        << picture.text(QStringLiteral("Title")).toStdString();
}

// A later start whose message the running editor takes but never answers (it hangs up): the start
// says so and ends with 1 instead of claiming the hand-over.
TEST_F(EditorProcessTest, ALaterStartWithoutAnAnswerEndsWithOne)
{
    const QByteArray path = QFile::encodeName(m_runtime.path() + QStringLiteral("/LUMIVEX_HALVERO_1_3_CD679EE8"));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    // The stand-in for a running editor reads the whole message, then hangs up without its answer.
    QByteArray received;
    std::thread peer(
        [listener, &received]
        {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0)
                return;
            char buffer[4096];
            quint32 length = 0;
            while (received.size() < 4 || received.size() < 4 + static_cast<qint64>(length))
            {
                const ssize_t n = ::read(connection, buffer, sizeof(buffer));
                if (n <= 0)
                    break;
                received.append(buffer, static_cast<int>(n));
                if (received.size() >= 4)
                    length = qFromBigEndian<quint32>(received.constData());
            }
            ::close(connection);
        });
    const SRun later = Run({QStringLiteral("/nirgends/a.jpg")}, Environment());
    ::shutdown(listener, SHUT_RDWR);
    peer.join();
    ::close(listener);
    ASSERT_TRUE(later.finished);
    EXPECT_EQ(received.mid(4), QByteArray("/nirgends/a.jpg"));
    EXPECT_EQ(later.exitCode, 1) << later.out.constData();
    EXPECT_TRUE(later.out.contains("SendMessage failed")) << later.out.constData();
    EXPECT_TRUE(later.err.contains("did not take the message")) << later.err.constData();
}
