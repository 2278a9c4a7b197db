/*
 * Decides whether a path can serve as a settings file and moves what cannot out of the way. Guard
 * asks Refusal about each path, leaves directories standing, sets other refused entries aside
 * through SetAside and returns the lines to show. The list of start-up problems is separate: Guard
 * does not fill it, AddStartupProblem does, and TakeStartupProblems empties it under the same
 * mutex.
 */
#include "settings/SettingsFiles.h"
#include "settings/ShownNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace
{
QString Tr(const char* text)
{
    return QCoreApplication::translate("SettingsFiles", text);
}

QMutex g_mutex;
QStringList g_problems;

QString FreeBadName(const QString& path)
{
    QString name = path + QStringLiteral(".bad");
    // Each pass tests the name built by the pass before: n = 2 tests ".bad", n = 3 tests ".bad.2",
    // and the last, n = 999, tests ".bad.998".
    for (int n = 2; n < 1000; ++n)
    {
        struct stat st;
        // lstat also sees a dangling link as an entry, and only ENOENT proves a name free; any
        // other error skips it.
        if (::lstat(QFile::encodeName(name).constData(), &st) != 0 && errno == ENOENT)
            return name;
        name = path + QStringLiteral(".bad.%1").arg(n);
    }
    return QString();
}
} // namespace

namespace SettingsFiles
{
QString Refusal(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    {
        // ENOTDIR means that a parent in the path is no folder, which counts as missing too.
        if (errno == ENOENT || errno == ENOTDIR)
            return QString();
        if (errno == ELOOP)
            return Tr("eine Schleife symbolischer Verweise");
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return Tr("ein Ordner steht an Stelle der Datei");
    if (S_ISFIFO(st.st_mode))
        return Tr("eine Pipe (FIFO), keine gewöhnliche Datei");
    return Tr("ein Gerät oder Socket, keine gewöhnliche Datei");
}

QString SetAside(const QString& path)
{
    const QString bad = FreeBadName(path);
    // The new name is in the same folder, so rename stays on one file system; a symbolic link is
    // moved itself, not its target.
    if (bad.isEmpty() || ::rename(QFile::encodeName(path).constData(), QFile::encodeName(bad).constData()) != 0)
        return QString();
    return bad;
}

QString KeepCopy(const QString& path)
{
    const QString bad = FreeBadName(path);
    // QFile::copy does not overwrite, so an entry that appeared under the name since the search
    // makes it fail.
    if (bad.isEmpty() || !QFile::copy(path, bad))
        return QString();
    return bad;
}

QStringList Guard(const QStringList& paths)
{
    QStringList lines;
    for (const QString& path : paths)
    {
        const QString reason = Refusal(path);
        if (reason.isEmpty())
            continue;
        struct stat st;
        // Refusal returns only text, so the type is looked up again; a link loop fails stat and is
        // set aside.
        const bool directory = ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        QString line;
        if (directory)
            line = Tr("Einstellungsdatei %1 kann nicht gelesen oder geschrieben werden: %2")
                       .arg(ShownNames::Path(path), reason);
        else
        {
            const QString bad = SetAside(path);
            line = bad.isEmpty() ? Tr("Einstellungsdatei %1 wird nicht gelesen: %2")
                                       .arg(ShownNames::Path(path), reason)
                                 : Tr("Einstellungsdatei %1 wird nicht gelesen: %2; beiseitegelegt als %3")
                                       .arg(ShownNames::Path(path), reason, ShownNames::Path(bad));
        }
        lines << line;
    }
    return lines;
}

void AddStartupProblem(const QString& text)
{
    QMutexLocker lock(&g_mutex);
    g_problems << text;
}

QStringList TakeStartupProblems()
{
    QMutexLocker lock(&g_mutex);
    QStringList out;
    out.swap(g_problems);
    return out;
}
} // namespace SettingsFiles
