// Settings files that are no regular files: set aside (FIFO, device) or reported (directory) before
// anything reads them, so the start neither blocks nor reads without end; damaged copies are kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "settings/SettingsFiles.h"

TEST(SettingsFiles, NonRegularEntriesAreSetAsideOrReported)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("options.ini");
    const QString folder = dir.filePath("plugin.ini");
    const QString device = dir.filePath("language.ini");
    const QString plain = dir.filePath("window.ini");
    const QString missing = dir.filePath("rawdev.ini");
    const QString loop = dir.filePath("oem.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    // A link to a FIFO stands for any file that is not plain (no test links a file the program writes
    // to a system device).
    const QString endless = dir.filePath("endless.fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(endless).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(endless, device));
    ASSERT_TRUE(QFile::link(loop, loop));
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[window]\nx=1\n");
    }
    // An earlier copy stays: the FIFO goes to ".bad.2".
    {
        QFile f(fifo + ".bad");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    struct
    {
        QString path;
        const char* reason; // empty: no line
        QString aside;      // where the entry went; empty: it stays
    } cases[] = {
        {fifo, "FIFO", fifo + ".bad.2"},
        {folder, "Ordner", QString()},
        {device, "FIFO", device + ".bad"},
        {loop, "Schleife", loop + ".bad"},
        {plain, "", QString()},
        {missing, "", QString()},
    };
    QStringList paths;
    for (const auto& c : cases)
        paths << c.path;
    const QStringList lines = SettingsFiles::Guard(paths);
    int expectedLines = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.toStdString());
        if (*c.reason == '\0')
        {
            for (const QString& l : lines)
                EXPECT_FALSE(l.contains(c.path)) << l.toStdString();
            continue;
        }
        ++expectedLines;
        QString line;
        for (const QString& l : lines)
            if (l.contains(c.path + " ") || l.endsWith(c.path) || l.contains(c.path + ":"))
                line = l;
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.reason))) << line.toStdString();
        if (!c.aside.isEmpty())
        {
            EXPECT_TRUE(line.contains(c.aside)) << line.toStdString();
            struct stat st;
            EXPECT_EQ(::lstat(QFile::encodeName(c.aside).constData(), &st), 0);
            EXPECT_NE(::lstat(QFile::encodeName(c.path).constData(), &st), 0);
        }
    }
    EXPECT_EQ(lines.size(), expectedLines) << lines.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    QFile earlier(fifo + ".bad");
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));

    // A damaged regular file is copied, the original left for its writer.
    EXPECT_EQ(SettingsFiles::KeepCopy(plain), plain + ".bad");
    EXPECT_TRUE(QFile::exists(plain));
    SettingsFiles::AddStartupProblem("a");
    SettingsFiles::AddStartupProblem("b");
    EXPECT_EQ(SettingsFiles::TakeStartupProblems(), QStringList({"a", "b"}));
    EXPECT_TRUE(SettingsFiles::TakeStartupProblems().isEmpty());
}
