// The real program started over damaged settings files: it starts, shows its window, logs each
// reason and keeps the user's files as ".bad" copies beside fresh ones.
#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include "editor_process.h"

TEST_F(EditorProcessTest, DamagedSettingsFilesAreLoggedAndReplaced)
{
    const QString user = UserFile(QString());
    ASSERT_TRUE(QDir().mkpath(user));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(VersionIni()).path()));
    QByteArray garbage;
    for (int i = 0; i < 3000; ++i)
        garbage += char((i * 7919 + (i >> 4)) & 0xFF);
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The version ini full of garbage, "plugin.ini" a directory, "options.ini" and "language.ini"
    // FIFOs (reading them blocked the start), "rawdev.ini" a link to a FIFO beside the folder (no test
    // links a file the program writes to a system device) and
    // "window.ini" with a geometry of 60000 x 60000.
    write(VersionIni(), garbage);
    ASSERT_TRUE(QDir().mkdir(UserFile("plugin.ini")));
    ASSERT_EQ(mkfifo(QFile::encodeName(UserFile("options.ini")).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(UserFile("language.ini")).constData(), 0600), 0);
    const QString endless = UserFile("../endless.fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(endless).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(endless, UserFile("rawdev.ini")));
    {
        QByteArray blob;
        QDataStream s(&blob, QIODevice::WriteOnly);
        const QRect r(0, 0, 60000, 60000);
        s << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << r << r << qint32(0) << quint8(0) << quint8(0)
          << qint32(800) << r;
        QSettings w(UserFile("window.ini"), QSettings::IniFormat);
        w.setValue("window/geometry", blob);
    }

    const SRun run = Run({}, Environment());
    ASSERT_TRUE(run.finished) << "the start blocked";
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    const QStringList log = LogLines();
    const QString text = log.join(QLatin1Char('\n'));
    // The window came up: the start ran to its end.
    EXPECT_TRUE(log.contains(QStringLiteral("Starting..."))) << text.toStdString();
    struct
    {
        QString file;
        const char* reason;
    } logged[] = {
        {VersionIni(), "beschädigt"},
        {UserFile("plugin.ini"), "Ordner"},
        {UserFile("options.ini"), "FIFO"},
        {UserFile("language.ini"), "FIFO"},
        {UserFile("rawdev.ini"), "FIFO"},
        {QStringLiteral("window.ini"), "außerhalb der Bildschirme"},
    };
    for (const auto& l : logged)
    {
        bool found = false;
        for (const QString& line : log)
            found = found || (line.contains(l.file) && line.contains(QString::fromUtf8(l.reason)));
        EXPECT_TRUE(found) << l.file.toStdString() << " / " << l.reason << "\n" << text.toStdString();
    }
    // Copies of what the user had; fresh files in their place.
    QFile bad(VersionIni() + ".bad");
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    EXPECT_EQ(bad.readAll(), garbage);
    EXPECT_EQ(Value(VersionIni(), QStringLiteral("Version_Build")).toInt(), 2593);
    EXPECT_TRUE(QFileInfo(UserFile("plugin.ini")).isDir());
    for (const char* name : {"options.ini.bad", "language.ini.bad", "rawdev.ini.bad", "window.ini.bad"})
    {
        struct stat st;
        EXPECT_EQ(::lstat(QFile::encodeName(UserFile(QLatin1String(name))).constData(), &st), 0) << name;
    }
}

// The version ini and "plugin.ini" as folders: every start names each of them once and goes on, also
// the installer's start, which keeps no log (on its console), and the folders stay.
TEST_F(EditorProcessTest, FoldersInThePlaceOfTheVersionAndPlugInFilesAreNamed)
{
    ASSERT_TRUE(QDir().mkpath(UserFile("plugin.ini")));
    ASSERT_TRUE(QDir().mkpath(VersionIni()));
    auto named = [](const QStringList& lines, const QString& path) {
        int count = 0;
        for (const QString& line : lines)
            if (line.contains(path) && line.contains(QStringLiteral("Ordner")))
                ++count;
        return count;
    };

    const SRun installer = Run({QStringLiteral("-InitializeAndExit")}, Environment());
    ASSERT_TRUE(installer.finished);
    EXPECT_EQ(installer.exitCode, 0) << installer.err.constData();
    EXPECT_EQ(named(Lines(installer.out), VersionIni()), 1) << installer.out.constData();
    EXPECT_EQ(named(Lines(installer.out), UserFile("plugin.ini")), 1) << installer.out.constData();

    const SRun start = Run({}, Environment());
    ASSERT_TRUE(start.finished);
    EXPECT_EQ(start.exitCode, 0) << start.err.constData();
    EXPECT_TRUE(LogLines().contains(QStringLiteral("Starting...")));
    EXPECT_EQ(named(LogLines(), VersionIni()), 1) << LogLines().join('\n').toStdString();
    EXPECT_EQ(named(LogLines(), UserFile("plugin.ini")), 1) << LogLines().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(VersionIni()).isDir());
    EXPECT_TRUE(QFileInfo(UserFile("plugin.ini")).isDir());
}
