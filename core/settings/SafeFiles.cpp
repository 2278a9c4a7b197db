/*
 * Puts Qt strings and translated reasons around the MP file functions: a path is cleaned and
 * encoded by SafeFilesName, handed to MP, and the check that comes back is turned into text by
 * Reason. New files go through SafeFilesNew, which reserves a temporary, fills it and leaves it to
 * CommitUnderFreeName, whose loop offers CommitNew one name after another. There a result of
 * Failed with EEXIST means "name taken, try the next", while other failures end the search. Report
 * and SetReporter share the reporter and the set of texts already told, both under one mutex.
 */
#include "settings/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "settings/SettingsFiles.h"
#include "settings/ShownNames.h"

namespace
{
// The callers pass constData() of this result straight into a call, where the temporary array
// lives until the call ends. A pointer needed for longer needs a named QByteArray, as in
// WriteConfirmed and CopyNew.
QByteArray SafeFilesName(const QString& path)
{
    return path.isEmpty() ? QByteArray() : QFile::encodeName(QDir::cleanPath(path));
}

QMutex g_safeFilesMutex;
// Entries are added and not removed, so a text stays silent for the rest of the run once told.
QSet<QString> g_safeFilesReported;
// Empty until SetReporter is called; until then Report hands its texts to the start's problem
// list.
std::function<void(const QString&)> g_safeFilesReporter;
} // namespace

namespace SafeFiles
{
QByteArray Name(const QString& path)
{
    return SafeFilesName(path);
}

QString Reason(const MP::SFileCheck& check)
{
    switch (check.eResult)
    {
    case MP::EFileCheck::Ok:
        return QString();
    case MP::EFileCheck::Missing:
        return QCoreApplication::translate("SafeFiles", "die Datei fehlt");
    case MP::EFileCheck::Directory:
        return QCoreApplication::translate("SafeFiles", "ein Ordner, keine Datei");
    case MP::EFileCheck::Fifo:
        return QCoreApplication::translate("SafeFiles", "eine Pipe (FIFO), keine gewöhnliche Datei");
    case MP::EFileCheck::Device:
        return QCoreApplication::translate("SafeFiles", "ein Gerät, keine gewöhnliche Datei");
    case MP::EFileCheck::Socket:
        return QCoreApplication::translate("SafeFiles", "ein Socket, keine gewöhnliche Datei");
    case MP::EFileCheck::Link:
        return QCoreApplication::translate("SafeFiles", "ein symbolischer Verweis, keine gewöhnliche Datei");
    case MP::EFileCheck::LinkOutside:
        return QCoreApplication::translate("SafeFiles", "ein symbolischer Verweis, der aus seinem Ordner hinausführt");
    case MP::EFileCheck::LinkLoop:
        return QCoreApplication::translate("SafeFiles", "eine Schleife symbolischer Verweise");
    case MP::EFileCheck::TooLarge:
        return QCoreApplication::translate("SafeFiles", "zu groß (%1 Bytes)").arg(static_cast<qulonglong>(check.uiSize));
    // Leaves the switch for the system's own error text, the one case that depends on iErrno.
    case MP::EFileCheck::Failed:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(check.iErrno));
}

bool Read(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* problem, EFollow follow)
{
    // Cleared before the attempt, so a failed read leaves no earlier content in the caller's
    // array.
    if (bytes)
        bytes->clear();
    std::string content;
    // A negative limit becomes 0 before the cast; unsigned, -1 would turn into
    // 18446744073709551615 and lift the limit altogether.
    const MP::SFileCheck c = MP::ReadRegularFile(SafeFilesName(path).constData(),
                                                 maxBytes < 0 ? 0 : static_cast<uint64_t>(maxBytes), &content,
                                                 follow == EFollow::Links);
    // A missing file gives false with an empty problem, which lets callers pass over an absent
    // file and report only a refused one.
    if (problem)
        *problem = c.eResult == MP::EFileCheck::Missing ? QString() : Reason(c);
    if (!c.Ok())
        return false;
    if (bytes)
        *bytes = QByteArray(content.data(), static_cast<qsizetype>(content.size()));
    return true;
}

int Open(const QString& path, QString* problem, qint64* size, EFollow follow)
{
    MP::SFileCheck c;
    const int fd = MP::OpenRegularFile(SafeFilesName(path).constData(), &c, follow == EFollow::Links);
    if (problem)
        *problem = c.eResult == MP::EFileCheck::Missing ? QString() : Reason(c);
    // The size is 0 whenever no descriptor is returned, so it cannot be mistaken for that of an
    // open file.
    if (size)
        *size = fd >= 0 ? static_cast<qint64>(c.uiSize) : 0;
    return fd;
}

// Goes through the same Open as a real reader, so both refuse for the same reasons; a missing file
// yields an empty text because Open leaves its problem empty. The descriptor served only the check
// and is closed at once.
QString ReadRefusal(const QString& path, EFollow follow)
{
    QString problem;
    const int fd = Open(path, &problem, nullptr, follow);
    if (fd >= 0)
        ::close(fd);
    return problem;
}

QString WriteRefusal(const QString& path)
{
    std::string target;
    // The resolved target is not used, only the check. Unlike in Read and Open, a Missing result
    // is not silenced here but would be worded as a reason.
    return Reason(MP::ResolveWriteTarget(SafeFilesName(path).constData(), &target));
}

bool Write(const QString& path, const QByteArray& bytes, QString* problem)
{
    const MP::SFileCheck c =
        MP::WriteWholeFile(SafeFilesName(path).constData(), bytes.constData(), static_cast<size_t>(bytes.size()));
    if (problem)
        *problem = Reason(c);
    return c.Ok();
}

QString ReserveTemporary(const QString& path, QString* problem)
{
    MP::SFileCheck c;
    const std::string temporary = MP::ReserveTemporary(SafeFilesName(path).constData(), &c);
    if (problem)
        *problem = Reason(c);
    // decodeName is the counterpart of the encodeName in SafeFilesName, which encodes the name
    // again when the caller hands it to Replace or a commit.
    return temporary.empty() ? QString() : QFile::decodeName(QByteArray::fromStdString(temporary));
}

bool Replace(const QString& path, const QString& temporary, QString* problem)
{
    const MP::SFileCheck c =
        MP::ReplaceWithTemporary(SafeFilesName(path).constData(), SafeFilesName(temporary).constData());
    if (problem)
        *problem = Reason(c);
    return c.Ok();
}

bool CommitNew(const QString& path, const QString& temporary, bool* taken, QString* problem)
{
    // The temporary comes first here, whereas MP::ReplaceWithTemporary takes the target first;
    // both parameters have the same type, so the compiler does not catch a swap.
    const MP::SFileCheck c =
        MP::CommitWithoutReplacing(SafeFilesName(temporary).constData(), SafeFilesName(path).constData());
    // Only this pair means that the name is held by something else. It is told through *taken with
    // an empty problem, so that a caller can go on to another name.
    const bool clash = c.eResult == MP::EFileCheck::Failed && c.iErrno == EEXIST;
    if (taken)
        *taken = clash;
    if (problem)
        *problem = clash ? QString() : Reason(c);
    return c.Ok();
}

bool WriteConfirmed(const QString& path, const QByteArray& bytes, MP::SFileId confirmed, bool* taken,
                    QString* problem)
{
    if (taken)
        *taken = false;
    const QByteArray name = SafeFilesName(path);
    MP::SFileCheck c;
    // From here c holds the result of the last step that ran: reserving, filling, then renaming.
    // Each step runs only if the one before succeeded, so the first failure is the one reported.
    const std::string temporary = MP::ReserveTemporary(name.constData(), &c);
    if (!temporary.empty())
        c = MP::FillTemporary(temporary.c_str(), bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!temporary.empty() && c.Ok())
        c = MP::ReplaceConfirmed(temporary.c_str(), name.constData(), confirmed);
    // A name held by what no writer replaces (a link, a folder, a FIFO that came) is taken as well.
    const MP::EFileCheck standing = temporary.empty() ? MP::CheckRegularFile(name.constData(), false).eResult
                                                      : MP::EFileCheck::Ok;
    // There are two ways to find the name taken. With a temporary, the final step reports EEXIST;
    // without one, the path itself was looked at, and a folder there, say, counts as taken. If
    // reserving failed while the path is free or a regular file, it is an ordinary failure with
    // its reason.
    const bool clash = (c.eResult == MP::EFileCheck::Failed && c.iErrno == EEXIST) ||
                       (standing != MP::EFileCheck::Ok && standing != MP::EFileCheck::Missing);
    // Nothing stays of a write that found the name taken: the next one, after the question, is new.
    if (clash && !temporary.empty())
        MP::RemoveTemporary(temporary.c_str());
    if (taken)
        *taken = clash;
    if (problem)
        *problem = clash ? QString() : Reason(c);
    return c.Ok();
}

// Takes charge of the temporary. With name(0) and name(1) taken and tries 3, two clashes are
// passed over and name(2) is returned.
QString CommitUnderFreeName(const QString& temporary, const std::function<QString(int)>& name, int tries,
                            QString* problem)
{
    for (int n = 0; n < tries; ++n)
    {
        const QString path = name(n);
        bool taken = false;
        if (CommitNew(path, temporary, &taken, problem))
            return path;
        // A failure other than a taken name ends the search, with the reason already set by
        // CommitNew.
        if (!taken)
            return QString();
    }
    // CommitNew keeps the temporary on a clash, so it has to be removed once the names run out.
    // With tries below 1 the loop is skipped and this is reached directly.
    MP::RemoveTemporary(SafeFilesName(temporary).constData());
    if (problem)
        *problem = tries == 1 ? QCoreApplication::translate("SafeFiles", "eine Datei dieses Namens ist schon vorhanden")
                              : NoFreeNameReason();
    return QString();
}

namespace
{
// A temporary beside name(0), filled by fill(), under the first free name.
QString SafeFilesNew(const std::function<MP::SFileCheck(const char*)>& fill, const std::function<QString(int)>& name,
                     int tries, QString* problem)
{
    if (problem)
        problem->clear();
    // name(0) is asked for here and again by CommitUnderFreeName, so the callback must give the
    // same answer for the same number. The later names belong in the same folder, because a file
    // cannot be renamed or linked across file systems.
    const QString first = name(0);
    const QString temporary = ReserveTemporary(first, problem);
    if (temporary.isEmpty())
        return QString();
    const MP::SFileCheck c = fill(SafeFilesName(temporary).constData());
    if (!c.Ok())
    {
        if (problem)
            *problem = Reason(c);
        return QString();
    }
    return CommitUnderFreeName(temporary, name, tries, problem);
}
} // namespace

QString WriteNew(const QByteArray& bytes, const std::function<QString(int)>& name, int tries, QString* problem)
{
    return SafeFilesNew([&](const char* temporary)
                        { return MP::FillTemporary(temporary, bytes.constData(), static_cast<size_t>(bytes.size())); },
                        name, tries, problem);
}

QString CopyNew(const QString& source, const std::function<QString(int)>& name, int tries, QString* problem)
{
    // Held in a local so that the pointer used inside the lambda stays valid while SafeFilesNew
    // runs it.
    const QByteArray from = SafeFilesName(source);
    return SafeFilesNew([&](const char* temporary) { return MP::CopyIntoTemporary(from.constData(), temporary); },
                        name, tries, problem);
}

QString MakeFolderUnderFreeName(const std::function<QString(int)>& name, int tries, QString* problem)
{
    for (int n = 0; n < tries; ++n)
    {
        const QString path = name(n);
        const MP::SFileCheck c = MP::MakeNewFolder(SafeFilesName(path).constData());
        if (c.Ok())
            return path;
        // Making the folder is itself the test for a free name; only EEXIST moves on to the next
        // number.
        if (c.eResult != MP::EFileCheck::Failed || c.iErrno != EEXIST)
        {
            if (problem)
                *problem = Reason(c);
            return QString();
        }
    }
    if (problem)
        *problem = NoFreeNameReason();
    return QString();
}

QString NoFreeNameReason()
{
    return QCoreApplication::translate("SafeFiles", "kein freier Name mehr");
}

void Report(const QString& text)
{
    // Copied under the lock and called after it is released: QMutex is not recursive, so a
    // reporter that itself calls Report would otherwise deadlock.
    std::function<void(const QString&)> reporter;
    {
        QMutexLocker lock(&g_safeFilesMutex);
        if (g_safeFilesReported.contains(text))
            return;
        // Entered before anything is printed, so two threads with the same text produce one line.
        g_safeFilesReported.insert(text);
        reporter = g_safeFilesReporter;
    }
    std::printf("%s\n", text.toLocal8Bit().constData());
    // Brings the line out at once even when standard output is a pipe or file and therefore
    // buffered.
    std::fflush(stdout);
    if (reporter)
        reporter(text);
    else
        SettingsFiles::AddStartupProblem(text);
}

// A Report that has already copied the previous reporter may still call it after this returns, so
// what that reporter uses must outlive such a call.
void SetReporter(std::function<void(const QString&)> reporter)
{
    QMutexLocker lock(&g_safeFilesMutex);
    g_safeFilesReporter = std::move(reporter);
}

QString NotReadMessage(const QString& path, const QString& reason)
{
    // Both values go into one arg call, which replaces in a single pass; with chained calls a "%2"
    // inside the path would be taken for the second placeholder.
    return QCoreApplication::translate("SafeFiles", "%1 wird nicht gelesen: %2").arg(ShownNames::Path(path), reason);
}

QString NotWrittenMessage(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("SafeFiles", "%1 wird nicht geschrieben: %2").arg(ShownNames::Path(path), reason);
}
} // namespace SafeFiles
