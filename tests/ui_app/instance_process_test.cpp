// One running editor per user: later starts hand their arguments to it and end with 0.
#include <QFileInfo>
#include <QThread>

#include "editor_process.h"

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
