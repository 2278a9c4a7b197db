/*
 * Answers questions about paths from file metadata and returns the outcome as text, where an empty
 * string means no objection. InputProblem stands alone, while OutputsRefusal drives the output
 * side in three passes: SameFileAmong and FileInsideFolder compare outputs with inputs,
 * OutputProblem then judges each output by its kind, and WhereWritten gives the final locations
 * that are compared pairwise. The order matters, since the last pass skips outputs whose location
 * cannot be found and relies on OutputProblem having spoken first. No state is kept between calls;
 * system reasons come from errno, which has to be read before another call changes it.
 */
#include "lib/tool_files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "exposure/ImageFileGuard.h"
#include "runtime/MP_files.h"

namespace ToolFiles
{
namespace
{
// Follows links, so two names of one file give the same device and inode. An empty path counts as
// a failure without a system call, which leaves errno untouched.
bool StatOf(const QString& path, struct stat* st)
{
    return !path.isEmpty() && ::stat(ImageGuard::EncodeFileName(path).constData(), st) == 0;
}

// The path with every link and "." or ".." resolved; empty when it does not exist.
QByteArray RealBytes(const QByteArray& name)
{
    char resolved[PATH_MAX];
    if (name.isEmpty() || !::realpath(name.constData(), resolved))
        return QByteArray();
    return QByteArray(resolved);
}

// An empty result stands both for an empty path and for one that cannot be resolved; callers test
// for it before they use it as a location.
QByteArray RealPath(const QString& path)
{
    return path.isEmpty() ? QByteArray() : RealBytes(ImageGuard::EncodeFileName(path));
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString Shown(const QByteArray& name)
{
    return ImageGuard::DecodeFileName(name);
}

// Without the slashes that end it ("/" stays).
QByteArray Trimmed(QByteArray name)
{
    // The size test keeps the root: "out//" becomes "out", but "/" is not cut down to an empty
    // name.
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    return name;
}

// The folder a name lies in ("." for a bare name) and its last part.
QByteArray ParentOf(const QByteArray& name)
{
    // "a/b" gives "a", "/b" gives "/" and "b" gives ".". A name ending in a slash would give
    // itself without that slash ("a/b/" gives "a/b"), so folder names go through Trimmed first.
    const int slash = name.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
}

QByteArray LastPart(const QByteArray& name)
{
    // Without a slash lastIndexOf returns -1, so mid(0) yields the whole name.
    return name.mid(name.lastIndexOf('/') + 1);
}
} // namespace

QString Reason(const MP::SFileCheck& c)
{
    switch (c.eResult)
    {
    case MP::EFileCheck::Ok:
        return QString();
    case MP::EFileCheck::Missing:
        // A check can report Missing without a system error; strerror(0) would then describe a
        // success, hence the fixed text.
        return c.iErrno != 0 ? SystemReason(c.iErrno) : QStringLiteral("not found");
    case MP::EFileCheck::Directory:
        return QStringLiteral("a folder, not a file");
    case MP::EFileCheck::Fifo:
        return QStringLiteral("a FIFO, not a regular file");
    case MP::EFileCheck::Device:
        return QStringLiteral("a device, not a regular file");
    case MP::EFileCheck::Socket:
        return QStringLiteral("a socket, not a regular file");
    case MP::EFileCheck::Link:
        return QStringLiteral("a symbolic link, not a regular file");
    case MP::EFileCheck::LinkOutside:
        return QStringLiteral("a symbolic link that leads out of its folder (not followed)");
    case MP::EFileCheck::LinkLoop:
        return QStringLiteral("a loop of symbolic links");
    case MP::EFileCheck::TooLarge:
    case MP::EFileCheck::Failed:
        break;
    }
    return SystemReason(c.iErrno);
}

namespace
{
// Why no file can be put into the existing name: no folder, or one this process may not write.
QString FolderWriteProblem(const QByteArray& folder)
{
    struct stat st;
    if (::stat(folder.constData(), &st) != 0)
        return SystemReason(errno);
    if (!S_ISDIR(st.st_mode))
        return SystemReason(ENOTDIR);
    // A new entry in a folder needs both write and search permission, so either one missing is a
    // refusal.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return SystemReason(errno);
    return QString();
}

// The nearest folder of the name that exists (the name itself when it does) and the parts below it
// that a writer making folders makes; false with *problem when the way is blocked (a file where a
// folder should be, a link to nothing, no permission to look).
bool NearestExisting(const QByteArray& name, QByteArray* existing, QByteArray* rest, QString* problem)
{
    // Climbs one part at a time. For "a/b/c" with just "a" present, rest grows from "c" to "b/c"
    // and existing ends as "a".
    QByteArray current = Trimmed(name);
    rest->clear();
    for (;;)
    {
        struct stat st;
        if (::stat(current.constData(), &st) == 0)
        {
            *existing = current;
            return true;
        }
        // Kept now because the lstat below overwrites errno.
        const int error = errno;
        // ENOENT alone allows a step up; a file in the way or a denied search would block the
        // making of folders as well. "." and "/" are their own parents in ParentOf, so without
        // this stop the loop would not end.
        if (error != ENOENT || current == "." || current == "/")
        {
            *problem = SystemReason(error);
            return false;
        }
        // stat found nothing but lstat does: the name is taken by a dangling link, and no folder
        // can be made under that name.
        if (::lstat(current.constData(), &st) == 0)
        {
            *problem = QStringLiteral("%1 is a symbolic link to nothing").arg(Shown(current));
            return false;
        }
        *rest = LastPart(current) + (rest->isEmpty() ? QByteArray() : '/' + *rest);
        current = ParentOf(current);
    }
}

// Where the output's writer puts it: the real path (links resolved as its writer resolves them),
// folders that do not exist yet as named below the nearest one that does.
QByteArray WhereWritten(const SOutput& o)
{
    const QByteArray name = ImageGuard::EncodeFileName(o.strPath);
    const bool file = o.eKind == EOutput::File || o.eKind == EOutput::FileMadeFolders || o.eKind == EOutput::ProjectFile;
    if (file)
    {
        // When the target cannot be resolved, the code falls through and builds the location from
        // the parent folder instead.
        std::string target;
        if (MP::ResolveWriteTarget(name.constData(), &target).Ok())
            return QByteArray::fromStdString(target);
    }
    else if (o.eKind != EOutput::LockFile)
    {
        const QByteArray real = RealBytes(name);
        if (!real.isEmpty())
            return real;
    }
    // A lock file's own name is not resolved, just its folder. The folder kinds that do not exist
    // yet are searched from their full name.
    const QByteArray folder = o.eKind == EOutput::LockFile || file ? ParentOf(name) : name;
    QByteArray existing, rest;
    QString problem;
    if (!NearestExisting(folder, &existing, &rest, &problem))
        return QByteArray();
    // With the current folder /w and nothing below it, the made folder "new/out" has existing "."
    // and rest "new/out", giving "/w/new/out". A lock file "new/x.lock" has rest "new" and gets
    // its last part added after it: "/w/new/x.lock".
    QByteArray where = RealBytes(existing);
    if (!rest.isEmpty())
        where += '/' + rest;
    if (folder != name)
        where += '/' + LastPart(name);
    return where;
}

QString ShownName(const SOutput& o)
{
    return o.strShown.isEmpty() ? o.strPath : o.strShown;
}
} // namespace

QString InputProblem(const QString& path)
{
    const QByteArray name = ImageGuard::EncodeFileName(path);
    struct stat st;
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
    {
        // An empty name never reached stat, so errno would be left over from some earlier call.
        const int error = name.isEmpty() ? ENOENT : errno;
        if (error == ENOENT || error == ENOTDIR)
        {
            // The stat above followed the link and failed; lstat looks at the link itself and so
            // tells a dangling link from a name that is not there.
            struct stat link;
            if (!name.isEmpty() && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
                return QStringLiteral("not found (a link to nothing)");
            return QStringLiteral("not found");
        }
        return QString::fromLocal8Bit(std::strerror(error));
    }
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder, not a file");
    // Decided from the metadata, without opening: opening a FIFO to read could block until a
    // writer appears.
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
    // Comparing device and inode also catches hard links, which have different real paths. The
    // name returned is the one from files, as the caller wrote it.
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
    // The closing slash keeps siblings out: "/p/data/" does not match "/p/data2/a.jpg". The root
    // already ends in one. An input that does not resolve is empty and matches no prefix.
    const QByteArray prefix = root.endsWith('/') ? root : root + '/';
    for (const QString& f : files)
    {
        const QByteArray real = RealPath(f);
        if (real.startsWith(prefix))
            return f;
    }
    return QString();
}

QString OutputProblem(const SOutput& o)
{
    const QByteArray name = ImageGuard::EncodeFileName(o.strPath);
    if (name.isEmpty())
        return QStringLiteral("no name given");
    switch (o.eKind)
    {
    case EOutput::FileMadeFolders:
    {
        QByteArray existing, rest;
        QString problem;
        if (!NearestExisting(ParentOf(name), &existing, &rest, &problem))
            return problem;
        // With folders still to be made, the target cannot exist yet, so what counts is whether
        // the nearest existing folder takes a new entry. With nothing missing, the checks for a
        // plain file apply.
        if (!rest.isEmpty())
            return FolderWriteProblem(existing);
        [[fallthrough]];
    }
    case EOutput::File:
    {
        std::string target;
        const MP::SFileCheck c = MP::ResolveWriteTarget(name.constData(), &target);
        if (!c.Ok())
            return Reason(c);
        // The temporary goes beside the target: its folder takes new names.
        const QString folderProblem = FolderWriteProblem(ParentOf(QByteArray::fromStdString(target)));
        if (!folderProblem.isEmpty())
            return folderProblem;
        // The temporary takes the permissions of the file it replaces, and the writer opens it again
        // to write: a file this user may not write is not replaced.
        struct stat st;
        // A target that does not exist fails lstat and passes; its folder was checked just above.
        if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(target.c_str(), W_OK) != 0)
            return SystemReason(errno);
        return QString();
    }
    case EOutput::Folder:
        return FolderWriteProblem(Trimmed(name));
    case EOutput::MadeFolder:
    case EOutput::DataFolder:
    {
        // Trimmed because lstat on "data/" would follow a link named data, and the link test below
        // would not see it.
        const QByteArray folder = Trimmed(name);
        struct stat st;
        if (::lstat(folder.constData(), &st) != 0)
        {
            if (errno != ENOENT)
                return SystemReason(errno);
            // The folder itself is known to be missing, so the search starts at its parent; the
            // folder found is where the first new one has to be created.
            QByteArray existing, rest;
            QString problem;
            if (!NearestExisting(ParentOf(folder), &existing, &rest, &problem))
                return problem;
            return FolderWriteProblem(existing);
        }
        // A project's save reaches its data folder without following a link.
        if (o.eKind == EOutput::DataFolder && S_ISLNK(st.st_mode))
            return QStringLiteral("a symbolic link, not a folder (not followed)");
        return FolderWriteProblem(folder);
    }
    case EOutput::ProjectFile:
    {
        // Missing is accepted, since the save may create the file. A link gets its own wording
        // here because this save does not follow it.
        const MP::SFileCheck c = MP::CheckRegularFile(name.constData(), false);
        if (c.eResult != MP::EFileCheck::Missing && !c.Ok())
            return c.eResult == MP::EFileCheck::Link ? QStringLiteral("a symbolic link, not a regular file (not followed)")
                                                     : Reason(c);
        return FolderWriteProblem(ParentOf(name));
    }
    case EOutput::LockFile:
    {
        const MP::SFileCheck c = MP::CheckRegularFile(name.constData(), false);
        return c.eResult == MP::EFileCheck::Missing ? QString() : Reason(c);
    }
    }
    return QString();
}

QString OutputsRefusal(const QVector<SOutput>& outputs, const QStringList& inputs)
{
    // Runs over all outputs before any is tested for writing, so a clash with an input is reported
    // ahead of a permission problem on another output.
    for (const SOutput& o : outputs)
    {
        const QString same = SameFileAmong(o.strPath, inputs);
        if (!same.isEmpty())
            return QStringLiteral("%1 %2 is the input file %3: not overwritten, nothing done")
                .arg(o.strOption, ShownName(o), same);
        if (o.eKind == EOutput::DataFolder)
        {
            const QString inside = FileInsideFolder(o.strPath, inputs);
            if (!inside.isEmpty())
                return QStringLiteral("%1: the input file %2 lies in the data folder %3, which the run rewrites; "
                                      "nothing done")
                    .arg(o.strOption, inside, o.strPath);
        }
    }
    for (const SOutput& o : outputs)
    {
        const QString problem = OutputProblem(o);
        if (!problem.isEmpty())
            return QStringLiteral("cannot write %1%2: %3").arg(o.strWhat, ShownName(o), problem);
    }
    // Two outputs of the run on one file: the later write would destroy the earlier one.
    QVector<QByteArray> where;
    // Parallel to outputs: where[i] belongs to outputs[i], and an unknown location stays in as an
    // empty entry to keep the indices aligned.
    for (const SOutput& o : outputs)
        where << WhereWritten(o);
    // Both orders of a pair are visited because containment has a direction: the data folder may
    // stand before or after the output inside it. Equality has none, so i < j tests it once.
    for (int i = 0; i < outputs.size(); ++i)
        for (int j = 0; j < outputs.size(); ++j)
        {
            // Two empty locations would compare as equal, and an empty one plus '/' would be a
            // prefix of every absolute path.
            if (i == j || where[i].isEmpty() || where[j].isEmpty())
                continue;
            const SOutput &a = outputs[i], &b = outputs[j];
            if (i < j && where[i] == where[j])
                return QStringLiteral("%1 %2 and %3 %4 both write %5: nothing done")
                    .arg(a.strOption, ShownName(a), b.strOption, ShownName(b), Shown(where[i]));
            if (a.eKind == EOutput::DataFolder && where[j].startsWith(where[i] + '/'))
                return QStringLiteral("%1 %2 lies in the data folder %3, which %4 rewrites; nothing done")
                    .arg(b.strOption, ShownName(b), a.strPath, a.strOption);
        }
    return QString();
}
} // namespace ToolFiles
