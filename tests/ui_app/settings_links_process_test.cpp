// The real program started with every settings file it writes made a link to a file outside its
// folder, or made a FIFO: the files the links lead to stay byte for byte, every FIFO stays a FIFO
// (the start's guard may move one aside as ".bad"), and the start runs to its end.
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "editor_process.h"

namespace
{
// Every file the editor writes beside its settings: the per-user folder's, and the version ini of the
// family folder.
const char* const kUserFiles[] = {"statistic.ini",      "options.ini",        "window.ini",     "plugin.ini",
                                  "language.ini",       "rawdev.ini",         "collapsibles.ini", "oem.ini",
                                  "welcome.ini",        "versiondownload.ini", "lastsaveformat.ini",
                                  "stylecode.ini",      "selectedexternal.ini", "kernel.ini", "panorama.ini",
                                  "startup.log"};

bool IsFifo(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class SettingsLinksProcess : public EditorProcessTest
{
protected:
    QStringList Files() const
    {
        QStringList files{VersionIni()};
        for (const char* name : kUserFiles)
            files << UserFile(QLatin1String(name));
        return files;
    }
    // Starts the editor and waits for its end, at most a few minutes (a start held by a FIFO never
    // ends by itself: it is ended here and reported).
    bool StartsAndEnds(QByteArray* out)
    {
        QProcess process;
        Start(&process, {}, Environment());
        const bool ended = process.waitForFinished(300000);
        if (!ended)
        {
            process.kill();
            process.waitForFinished(10000);
        }
        *out = process.readAllStandardOutput() + process.readAllStandardError();
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};
} // namespace

TEST_F(SettingsLinksProcess, LinksOutOfTheFolderLeaveWhatTheyLeadToUnchanged)
{
    ASSERT_TRUE(QDir().mkpath(UserFile(QString())));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(VersionIni()).path()));
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QMap<QString, QByteArray> targets;
    int n = 0;
    for (const QString& file : Files())
    {
        const QString target = outside.filePath(QStringLiteral("target%1.ini").arg(n++));
        // A file of the user's elsewhere, in a form the program would read (and would have changed).
        const QByteArray bytes = "[General]\nmarker=" + QFileInfo(file).fileName().toUtf8() + "\n";
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(QFile::link(target, file));
        targets.insert(target, bytes);
    }
    QByteArray out;
    EXPECT_TRUE(StartsAndEnds(&out)) << out.constData();
    for (auto it = targets.constBegin(); it != targets.constEnd(); ++it)
    {
        QFile f(it.key());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << it.key().toStdString();
        EXPECT_EQ(f.readAll(), it.value()) << it.key().toStdString();
    }
    for (const QString& file : Files())
        EXPECT_TRUE(QFileInfo(file).isSymLink()) << file.toStdString();
    // The refusals are told (in the language the start chose): the start's own writes among them.
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'));
    for (const char* name : {"statistic.ini", "startup.log"})
    {
        bool told = false;
        for (const QString& line : lines)
            told = told || (line.contains(QLatin1String(name)) &&
                            (line.contains(QStringLiteral("symbolischer Verweis")) ||
                             line.contains(QStringLiteral("symbolic link"))));
        EXPECT_TRUE(told) << name << "\n" << out.constData();
    }
}

TEST_F(SettingsLinksProcess, FifosHoldNothingAndStayFifos)
{
    ASSERT_TRUE(QDir().mkpath(UserFile(QString())));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(VersionIni()).path()));
    for (const QString& file : Files())
        ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0) << file.toStdString();
    QByteArray out;
    EXPECT_TRUE(StartsAndEnds(&out)) << "the start was held\n" << out.constData();
    for (const QString& file : Files())
        EXPECT_TRUE(IsFifo(file) || IsFifo(file + QStringLiteral(".bad"))) << file.toStdString();
}
