// What a folder holds, for tests that check that nothing was lost, changed or left behind: every entry
// below it (hidden ones too) by its relative name, with a file's bytes ("large file of N" past a
// mebibyte), a link's text ("link to ..."), or "fifo", "folder" or "other". Links are not followed and
// FIFOs not opened.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <sys/stat.h>

namespace TestSupport
{
inline QMap<QString, QByteArray> FolderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode))
            m.insert(name, "link to " + QFile::encodeName(QFileInfo(path).symLinkTarget()));
        else if (S_ISFIFO(st.st_mode))
            m.insert(name, "fifo");
        else if (S_ISDIR(st.st_mode))
            m.insert(name, "folder");
        else if (!S_ISREG(st.st_mode))
            m.insert(name, "other");
        else if (st.st_size > (1 << 20))
            m.insert(name, "large file of " + QByteArray::number(qint64(st.st_size)));
        else
        {
            QFile f(path);
            m.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable"));
        }
    }
    return m;
}
} // namespace TestSupport
