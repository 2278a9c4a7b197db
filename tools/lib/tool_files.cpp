#include "lib/tool_files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "exposure/ImageFileGuard.h"

namespace ToolFiles
{
namespace
{
bool StatOf(const QString& path, struct stat* st)
{
    return !path.isEmpty() && ::stat(ImageGuard::EncodeFileName(path).constData(), st) == 0;
}

// The path with every link and "." or ".." resolved; empty when it does not exist.
QByteArray RealPath(const QString& path)
{
    char resolved[PATH_MAX];
    if (path.isEmpty() || !::realpath(ImageGuard::EncodeFileName(path).constData(), resolved))
        return QByteArray();
    return QByteArray(resolved);
}
} // namespace

QString InputProblem(const QString& path)
{
    const QByteArray name = ImageGuard::EncodeFileName(path);
    struct stat st;
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
    {
        const int error = name.isEmpty() ? ENOENT : errno;
        if (error == ENOENT || error == ENOTDIR)
        {
            struct stat link;
            if (!name.isEmpty() && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
                return QStringLiteral("not found (a link to nothing)");
            return QStringLiteral("not found");
        }
        return QString::fromLocal8Bit(std::strerror(error));
    }
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder, not a file");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a regular file");
    if (::access(name.constData(), R_OK) != 0)
        return QStringLiteral("not readable (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (st.st_size == 0)
        return QStringLiteral("an empty file");
    return QString();
}

QString SameFileAmong(const QString& path, const QStringList& files)
{
    struct stat out;
    if (!StatOf(path, &out))
        return QString();
    for (const QString& f : files)
    {
        struct stat in;
        if (StatOf(f, &in) && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            return f;
    }
    return QString();
}

QString FileInsideFolder(const QString& folder, const QStringList& files)
{
    const QByteArray root = RealPath(folder);
    if (root.isEmpty())
        return QString();
    const QByteArray prefix = root.endsWith('/') ? root : root + '/';
    for (const QString& f : files)
    {
        const QByteArray real = RealPath(f);
        if (real.startsWith(prefix))
            return f;
    }
    return QString();
}
} // namespace ToolFiles
