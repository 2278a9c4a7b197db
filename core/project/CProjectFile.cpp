#include "project/CProjectFile.h"
#include "project/CProjectParticipants.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QSettings>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "series/CExposureSeries.h"
#include "settings/CSettingsFile.h"
#include "settings/SafeFiles.h"
#include "runtime/MP_files.h"
#include "host/CMachineMemory.h"
#include "host/IHostServices.h"
#include "project/IProject.h"
#include "project/CZlibChunkedStream.h"
#include "MP_calc.h"
#include "settings/ShownNames.h"

std::function<void()> CProjectCommit::sm_fileOperationHook;
std::function<int(int, int)> CProjectLock::sm_lockCall = [](int fd, int operation) { return ::flock(fd, operation); };

namespace CProjectFileLocal
{
// Set on the saving thread before the participants' jobs start; read by those jobs.
std::atomic<CProjectCommit*> g_pActive{nullptr};
std::atomic<double> g_dLastCommitMs{0.0};

// Tests follow concurrent saves through HALVERO_TEST_SAVE_SIGNALS, a folder: a save that finds the
// project's lock taken makes "busy" there; a save at the moment of its commit that the folder's file
// "hold" names ("staged": everything staged, "marked": the journal written) makes "held" and waits
// there until "release" exists.
QString SignalFolder()
{
    return qEnvironmentVariable("HALVERO_TEST_SAVE_SIGNALS");
}

void MakeSignal(const QString& folder, const char* name)
{
    QFile signal(folder + QLatin1Char('/') + QLatin1String(name));
    signal.open(QIODevice::WriteOnly);
}

void SignalBusy()
{
    const QString folder = SignalFolder();
    if (!folder.isEmpty())
        MakeSignal(folder, "busy");
}

void HoldAt(const char* moment)
{
    const QString folder = SignalFolder();
    if (folder.isEmpty())
        return;
    QFile hold(folder + QStringLiteral("/hold"));
    if (!hold.open(QIODevice::ReadOnly) || hold.readAll().trimmed() != moment)
        return;
    MakeSignal(folder, "held");
    while (!QFileInfo::exists(folder + QStringLiteral("/release")))
        ::usleep(10000);
}

// Writes what the system holds of a file or folder through to the disk.
void SyncPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void SyncTree(const QString& path)
{
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        SyncPath(it.next());
    SyncPath(path);
}

bool RemovePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    if (info.exists() || info.isSymLink())
        return QFile::remove(path);
    return true;
}

// Whether the name holds nothing, or the confirmed regular file itself (a link there is not followed).
bool HoldsNothingElse(const QString& path, MP::SFileId confirmed)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    MP::SFileId id;
    id.uiDevice = static_cast<uint64_t>(st.st_dev);
    id.uiInode = static_cast<uint64_t>(st.st_ino);
    return S_ISREG(st.st_mode) && confirmed.Exists() && id == confirmed;
}

bool RenameOver(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Copies a folder with its files and sub-folders; false at the first failure.
bool CopyFolder(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target))
        return false;
    const QDir from(source);
    for (const QFileInfo& info : from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    {
        const QString to = target + QLatin1Char('/') + info.fileName();
        if (info.isSymLink())
            continue; // a point's folder holds no links: what one points at is no part of it
        if (info.isDir())
        {
            if (!CopyFolder(info.filePath(), to))
                return false;
        }
        else if (info.isFile() && !QFile::copy(info.filePath(), to))
            return false;
    }
    return true;
}

// A journal entry names a path below the project's folder, nothing else.
bool IsInside(const QString& relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')))
        return false;
    for (const QString& part : relative.split(QLatin1Char('/')))
    {
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    }
    return true;
}

const QByteArray kJournalHead("halvero-commit 1");
// The longest journal read: a save of every undo copy with long names stays far below it.
constexpr qint64 kMaxJournalBytes = qint64(64) << 20;
// The folder the selective painter keeps in the data folder.
const char* const kPainterFolder = "SelectivePainter";

// Folders a save stages directly in the data folder: the undo copies "temp%d" and the painter's.
bool IsStagedFolderName(const QString& name)
{
    if (name == QLatin1String(kPainterFolder))
        return true;
    if (name.size() < 5 || !name.startsWith(QLatin1String("temp")))
        return false;
    for (int i = 4; i < name.size(); ++i)
        if (!name.at(i).isDigit() || name.at(i).unicode() > 127)
            return false;
    return true;
}

// Whether a save can stage the entry: the project file itself; a file or a staged folder directly in
// the data folder; beside the file of an undo point, the point's pictures. Empty when it can.
QString EntryShapeProblem(const QString& projectPath, char kind, const QString& relative)
{
    const QString refused = QCoreApplication::translate("CProjectFile", "es nennt %1, das keine Speicherung anlegt").arg(ShownNames::Cut(relative));
    if (!IsInside(relative))
        return refused;
    const QString projectName = QFileInfo(projectPath).fileName();
    const QString dataName = QFileInfo(CProjectFile::DataFolderOf(projectPath)).fileName();
    const QStringList parts = relative.split(QLatin1Char('/'));
    const bool file = kind == 'R', folder = kind == 'F', removal = kind == 'D';
    if (parts.size() == 1)
    {
        if (file && parts[0] == projectName)
            return QString();
        const bool undoPoint = projectName == QStringLiteral("undo") + CProjectFile::Extension();
        const QStringList pictures{QStringLiteral("undo.png"), QStringLiteral("undo.dat"), QStringLiteral("datetime.ini")};
        if (undoPoint && (file || removal) && pictures.contains(parts[0]))
            return QString();
        return refused;
    }
    if (parts.size() == 2 && parts[0] == dataName)
    {
        if (file || removal)
            return QString();
        if (folder && IsStagedFolderName(parts[1]))
            return QString();
    }
    return refused;
}

// The project's folder and its data folder, opened once: every entry is reached from them by its
// name, and nothing on the way is a symbolic link (the data folder is opened without following one,
// the entries are renamed and removed by name, which never follows one).
class CCommitFolders
{
public:
    explicit CCommitFolders(const QString& projectPath)
    {
        const QString folder = CProjectFile::FolderOf(projectPath);
        m_iFolder = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_iFolder < 0)
        {
            m_strProblem = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_strDataName = QFileInfo(CProjectFile::DataFolderOf(projectPath)).fileName();
        m_iData = ::openat(m_iFolder, QFile::encodeName(m_strDataName).constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_iData < 0 && errno != ENOENT)
            m_strProblem = QCoreApplication::translate("CProjectFile", "der Datenordner %1 ist ein symbolischer Verweis oder kein Ordner").arg(ShownNames::Path(m_strDataName));
    }
    ~CCommitFolders()
    {
        if (m_iData >= 0)
            ::close(m_iData);
        if (m_iFolder >= 0)
            ::close(m_iFolder);
    }
    CCommitFolders(const CCommitFolders&) = delete;
    CCommitFolders& operator=(const CCommitFolders&) = delete;

    bool IsOpen() const { return m_strProblem.isEmpty(); }
    // The folder an entry lies in (-1 for an entry of a data folder that does not exist) and its name.
    int Parent(const QString& relative, QByteArray* name) const
    {
        const int slash = relative.indexOf(QLatin1Char('/'));
        *name = QFile::encodeName(slash < 0 ? relative : relative.mid(slash + 1));
        return slash < 0 ? m_iFolder : m_iData;
    }
    void Sync() const
    {
        if (m_iData >= 0)
            ::fsync(m_iData);
        if (m_iFolder >= 0)
            ::fsync(m_iFolder);
    }
    int Folder() const { return m_iFolder; }
    int Data() const { return m_iData; }
    QString m_strProblem;

private:
    int m_iFolder = -1;
    int m_iData = -1;
    QString m_strDataName;
};

// The entry's kind on the disk, without following a link; false when nothing is there.
bool StatAt(int folder, const QByteArray& name, struct stat* st)
{
    return ::fstatat(folder, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Removes a file, or a folder with everything in it, by name; links are removed, never followed.
bool RemoveAt(int folder, const QByteArray& name)
{
    struct stat st;
    if (!StatAt(folder, name, &st))
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT;
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        ::close(fd);
        return false;
    }
    bool ok = true;
    QList<QByteArray> names;
    while (dirent* entry = ::readdir(dir))
    {
        const QByteArray child(entry->d_name);
        if (child != "." && child != "..")
            names << child;
    }
    for (const QByteArray& child : names)
        ok = RemoveAt(fd, child) && ok;
    ::closedir(dir);
    return ok && ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0;
}

// What stands at an entry's name, its temporary and its set-aside copy must be what the entry stages:
// a regular file for a file, a folder for a folder; a removal takes a regular file or a staged
// folder. Empty when it is.
QString DiskProblem(const CCommitFolders& folders, char kind, const QString& relative)
{
    QByteArray name;
    const int parent = folders.Parent(relative, &name);
    if (parent < 0)
        return QString();
    const QStringList parts = relative.split(QLatin1Char('/'));
    const bool stagedFolder = parts.size() == 2 && IsStagedFolderName(parts[1]);
    const char* const suffixes[] = {"", ".part", ".old"};
    for (const char* suffix : suffixes)
    {
        if (kind == 'D' && *suffix)
            break;
        struct stat st;
        const QByteArray at = name + suffix;
        if (!StatAt(parent, at, &st))
        {
            if (errno == ENOENT)
                continue;
            return QString::fromLocal8Bit(std::strerror(errno));
        }
        const QString shown = ShownNames::Cut(relative + QLatin1String(suffix));
        if (S_ISLNK(st.st_mode))
            return QCoreApplication::translate("CProjectFile", "%1 ist ein symbolischer Verweis").arg(shown);
        const bool regular = S_ISREG(st.st_mode), directory = S_ISDIR(st.st_mode);
        const bool fits = kind == 'R' ? regular : kind == 'F' ? directory : (regular || (directory && stagedFolder));
        if (!fits)
            return QCoreApplication::translate("CProjectFile", "%1 ist nicht, was die Speicherung dort anlegt").arg(shown);
    }
    return QString();
}

// The longest project file the reader takes (the writer's are a few kilobytes).
constexpr qint64 kMaxProjectFileBytes = qint64(16) << 20;
// Bytes an exposure takes per pixel once loaded: the 16-bit RGB image, its weight map and its
// manual weight map; the preview needs the same per preview pixel.
constexpr qint64 kBytesPerExposurePixel = 6 + 2 + 2;
// Bytes per pixel the document takes beside its exposures, at full and at preview size: the series'
// merged 16-bit RGB result and the post-processing result rendered from it.
constexpr qint64 kBytesPerResultPixel = 6 + 6;

// Compressed data files found whole, by their identity on the disk and their time stamps: an open
// checks a project twice (before the document is given up and again in the load) and need not
// inflate everything twice.
struct SWholeFile
{
    qint64 iRaw = 0;
    qint64 iSize = 0;
    qint64 iModified = 0; // nanoseconds
    qint64 iChanged = 0;  // nanoseconds
};
QMutex g_wholeFilesMutex;
QHash<QPair<quint64, quint64>, SWholeFile> g_wholeFiles;

// Raw length of a buffer file, or a compressed one whose head names that length and whose stream
// after it is whole: a file cut after its head is refused here, not half-way through the load.
bool IsDataFileLength(const QString& path, qint64 raw)
{
    qint64 size = 0;
    const int fd = SafeFiles::Open(path, nullptr, &size);
    if (fd < 0)
        return false;
    bool ok = size == raw;
    if (!ok && size > 4 && raw <= static_cast<qint64>(0xFFFFFFFFu) && size <= CProjectFile::MaxCompressedLength(raw))
    {
        // A file changed in the last seconds is always read: its time stamps are too coarse to tell
        // one change from the next.
        struct stat st;
        struct timespec clock;
        const bool known = ::fstat(fd, &st) == 0 && ::clock_gettime(CLOCK_REALTIME, &clock) == 0 &&
                           clock.tv_sec - st.st_ctim.tv_sec > 2;
        const QPair<quint64, quint64> id(static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino));
        SWholeFile now;
        now.iRaw = raw;
        now.iSize = known ? static_cast<qint64>(st.st_size) : -1;
        now.iModified = known ? qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
        now.iChanged = known ? qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec : 0;
        {
            QMutexLocker lock(&g_wholeFilesMutex);
            const auto it = g_wholeFiles.constFind(id);
            ok = known && it != g_wholeFiles.cend() && it->iRaw == now.iRaw && it->iSize == now.iSize &&
                 it->iModified == now.iModified && it->iChanged == now.iChanged;
        }
        if (!ok)
        {
            ok = CZlibChunkedStream::HoldsWhole(fd, raw);
            QMutexLocker lock(&g_wholeFilesMutex);
            if (g_wholeFiles.size() > 4096)
                g_wholeFiles.clear();
            if (ok && known)
                g_wholeFiles.insert(id, now);
            else
                g_wholeFiles.remove(id);
        }
    }
    ::close(fd);
    return ok;
}
} // namespace CProjectFileLocal

using namespace CProjectFileLocal;

// ---------------------------------------------------------------------------------------------------
// Lock
// ---------------------------------------------------------------------------------------------------

int CProjectLock::WaitMilliseconds()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("HALVERO_TEST_PROJECT_LOCK_WAIT_MS", &ok);
    return ok && ms >= 0 ? ms : kWaitMs;
}

CProjectLock::CProjectLock(const QString& projectPath, int category)
{
    const QString lockPath = LockPath(projectPath);
    const QString shown = ShownNames::Path(lockPath);
    m_iFolder = ::open(QFile::encodeName(CProjectFile::FolderOf(projectPath)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_iFolder < 0)
    {
        const int error = errno;
        m_strProblem = QCoreApplication::translate("CProjectFile", "Die Sperrdatei %1 ist nicht zugänglich: %2")
                           .arg(shown, QString::fromLocal8Bit(std::strerror(error)));
        return;
    }
    m_baName = QFile::encodeName(QFileInfo(lockPath).fileName());
    const int waitMs = WaitMilliseconds();
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    for (;;)
    {
        // The file as it is: never through a link, never waiting on a FIFO. A project on read-only
        // media is locked through a lock file that is there, or not at all.
        m_iFd = ::openat(m_iFolder, m_baName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        int error = errno;
        if (m_iFd < 0 && (error == EACCES || error == EROFS))
        {
            m_iFd = ::openat(m_iFolder, m_baName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            // No lock file to open read-only: why it could not be made is the reason, not its absence.
            if (m_iFd < 0 && errno != ENOENT)
                error = errno;
        }
        struct stat st;
        if (m_iFd < 0 || ::fstat(m_iFd, &st) != 0 || !S_ISREG(st.st_mode))
        {
            if (m_iFd >= 0 || error == ELOOP || error == EISDIR)
                m_strProblem = QCoreApplication::translate("CProjectFile", "Die Sperrdatei %1 ist keine gewöhnliche Datei.").arg(shown);
            else
                m_strProblem = QCoreApplication::translate("CProjectFile", "Die Sperrdatei %1 ist nicht zugänglich: %2")
                                   .arg(shown, QString::fromLocal8Bit(std::strerror(error)));
            Release();
            return;
        }
        if (sm_lockCall(m_iFd, LOCK_EX | LOCK_NB) == 0)
        {
            // The holder before removed the file as it let go: this lock is on a file nobody else
            // finds any more, and the name is taken again.
            if (HoldsTheName())
            {
                m_eState = EState::Held;
                return;
            }
            ::close(m_iFd);
            m_iFd = -1;
            continue;
        }
        if (errno == EINTR)
        {
            ::close(m_iFd);
            m_iFd = -1;
            continue;
        }
        if (errno != EWOULDBLOCK)
        {
            // Some network file systems take no locks: the save goes on as it did before there were any.
            m_eState = EState::Unsupported;
            m_strProblem = QCoreApplication::translate("CProjectFile", "Der Ordner von %1 erlaubt keine Dateisperren (%2): eine Speicherung durch ein "
                                                       "anderes Programm zur gleichen Zeit wird nicht abgewartet.")
                               .arg(ShownNames::Path(projectPath), QString::fromLocal8Bit(std::strerror(errno)));
            std::printf("%s\n", qPrintable(m_strProblem));
            std::fflush(stdout);
            HostServices()->AddMessage(category, m_strProblem, 1, -1.0f);
            return;
        }
        ::close(m_iFd);
        m_iFd = -1;
        if (!told)
        {
            told = true;
            SignalBusy();
            const QString text = QCoreApplication::translate("CProjectFile", "Das Projekt %1 wird gerade von einem anderen Programm gespeichert; es wird gewartet, bis "
                                                             "es fertig ist.")
                                     .arg(ShownNames::Path(projectPath));
            std::printf("%s\n", qPrintable(text));
            std::fflush(stdout);
            HostServices()->AddMessage(category, text, 0, -1.0f);
        }
        if (waited.elapsed() >= waitMs)
        {
            m_eState = EState::Busy;
            m_strProblem = QCoreApplication::translate("CProjectFile", "Das Projekt %1 wird gerade von einem anderen Programm gespeichert.")
                               .arg(ShownNames::Path(projectPath));
            Release();
            return;
        }
        // A progress post between the tries: the editor's window keeps drawing and its event loop
        // answers a later start's hand-over while it waits.
        ::usleep(20000);
        HostServices()->AddProgress(category, -1.0f);
    }
}

CProjectLock::~CProjectLock()
{
    // The file goes while it is still locked (a waiter that then gets the lock finds the name gone and
    // takes it again); closing it lets go of the lock. A lock file is empty: a file of the name that
    // holds anything is the user's and stays.
    struct stat held;
    if (m_iFd >= 0 && HoldsTheName() && ::fstat(m_iFd, &held) == 0 && held.st_size == 0)
        ::unlinkat(m_iFolder, m_baName.constData(), 0);
    Release();
}

bool CProjectLock::HoldsTheName() const
{
    struct stat held, named;
    return ::fstat(m_iFd, &held) == 0 &&
           ::fstatat(m_iFolder, m_baName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void CProjectLock::Release()
{
    if (m_iFd >= 0)
        ::close(m_iFd);
    if (m_iFolder >= 0)
        ::close(m_iFolder);
    m_iFd = -1;
    m_iFolder = -1;
}

// ---------------------------------------------------------------------------------------------------
// Commit
// ---------------------------------------------------------------------------------------------------

CProjectCommit::CProjectCommit(const QString& projectPath)
    : m_strProjectPath(projectPath), m_strFolder(CProjectFile::FolderOf(projectPath)), m_pPrevious(g_pActive)
{
    g_pActive = this;
}

CProjectCommit::~CProjectCommit()
{
    if (!m_bDone)
    {
        for (const SEntry& e : m_vecEntries)
        {
            if (e.cKind != eRemove)
                RemovePath(Temporary(m_strFolder + QLatin1Char('/') + e.strRelative));
        }
        QFile::remove(Temporary(m_strProjectPath));
    }
    g_pActive = m_pPrevious;
}

void CProjectCommit::ReplaceOnly(MP::SFileId confirmed)
{
    m_bReplaceOnly = true;
    m_confirmed = confirmed;
}

CProjectCommit* CProjectCommit::Active()
{
    return g_pActive;
}

bool CProjectCommit::Stage(char kind, const QString& path)
{
    const QString relative = QDir(m_strFolder).relativeFilePath(QFileInfo(path).absoluteFilePath());
    if (m_bDone || !EntryShapeProblem(m_strProjectPath, kind, relative).isEmpty())
        return false;
    m_vecEntries.append(SEntry{kind, relative});
    return true;
}

void CProjectCommit::NoteFailure(const QString& path, const QString& reason)
{
    if (m_strFailedPath.isEmpty())
    {
        m_strFailedPath = path;
        m_strFailureReason = reason;
    }
}

bool CProjectCommit::StageFile(const QString& path)
{
    return Stage(eFile, path);
}

bool CProjectCommit::StageFolder(const QString& path)
{
    return Stage(eFolder, path);
}

bool CProjectCommit::StageRemoval(const QString& path)
{
    return Stage(eRemove, path);
}

bool CProjectCommit::Execute(const CCommitFolders& folders, const SEntry& entry)
{
    QByteArray name;
    const int parent = folders.Parent(entry.strRelative, &name);
    FileOperation();
    // Nothing of a data folder that is not there is to be renamed or removed.
    if (parent < 0)
        return true;
    const QByteArray temp = name + ".part", replaced = name + ".old";
    struct stat st;
    switch (entry.cKind)
    {
    case eFile:
    case eFolder:
        // The replaced file or folder steps aside (freeing its space is no part of the commit) and
        // goes once the commit is complete.
        if (!StatAt(parent, temp, &st))
            return true;
        if (StatAt(parent, name, &st))
        {
            if (!(RemoveAt(parent, replaced) &&
                  ::renameat(parent, name.constData(), parent, replaced.constData()) == 0))
                return false;
            FileOperation();
        }
        return ::renameat(parent, temp.constData(), parent, name.constData()) == 0;
    case eRemove:
        return RemoveAt(parent, name);
    default:
        return false;
    }
}

QString CProjectCommit::Refusal(const QString& projectPath, const QVector<SEntry>& entries,
                                const CCommitFolders& folders)
{
    if (!folders.IsOpen())
        return folders.m_strProblem;
    for (const SEntry& e : entries)
    {
        QString problem = EntryShapeProblem(projectPath, e.cKind, e.strRelative);
        if (problem.isEmpty())
            problem = DiskProblem(folders, e.cKind, e.strRelative);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

double CProjectCommit::LastCommitMilliseconds()
{
    return g_dLastCommitMs.load();
}

bool CProjectCommit::Commit()
{
    if (m_bDone)
        return false;
    const double start = MP_UI_GetActualTime();

    const QString name = QFileInfo(m_strProjectPath).fileName();
    m_vecEntries.append(SEntry{eFile, name});

    // A file that came under the name after the user was asked (or a link, a folder, a FIFO) is not
    // the user's to replace: the caller asks about it.
    if (m_bReplaceOnly && !HoldsNothingElse(m_strProjectPath, m_confirmed))
    {
        m_bNameTaken = true;
        return false;
    }

    // Every staged name is what the save made of it, reached without a link, before anything is marked.
    const CCommitFolders folders(m_strProjectPath);
    const QString refusal = Refusal(m_strProjectPath, m_vecEntries, folders);
    if (!refusal.isEmpty())
    {
        std::printf("Project not saved: %s: %s\n", ShownNames::Console(m_strProjectPath).constData(), qPrintable(refusal));
        std::fflush(stdout);
        return false;
    }

    // Everything the renames will expose is on the disk before the journal marks the commit.
    for (const SEntry& e : m_vecEntries)
    {
        const QString temp = Temporary(m_strFolder + QLatin1Char('/') + e.strRelative);
        if (e.cKind == eFile)
            SyncPath(temp);
        else if (e.cKind == eFolder)
            SyncTree(temp);
    }

    // Once more after the flush, the last look before anything is marked.
    if (m_bReplaceOnly && !HoldsNothingElse(m_strProjectPath, m_confirmed))
    {
        m_bNameTaken = true;
        return false;
    }

    QByteArray journal = kJournalHead + '\n';
    for (const SEntry& e : m_vecEntries)
        journal += e.cKind + QByteArray(" ") + QUrl::toPercentEncoding(e.strRelative) + '\n';
    journal += "end " + QByteArray::number(m_vecEntries.size()) + '\n';

    const QByteArray journalName = QFile::encodeName(QFileInfo(JournalPath(m_strProjectPath)).fileName());
    const QByteArray journalTemp = journalName + ".part";
    {
        FileOperation();
        // A fresh file of its own, whatever stood at the name.
        ::unlinkat(folders.Folder(), journalTemp.constData(), 0);
        const int fd = ::openat(folders.Folder(), journalTemp.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        bool written = fd >= 0;
        for (qsizetype done = 0; written && done < journal.size();)
        {
            const ssize_t n = ::write(fd, journal.constData() + done, static_cast<size_t>(journal.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            written = n > 0;
            done += n > 0 ? n : 0;
        }
        written = written && ::fsync(fd) == 0;
        if (fd >= 0)
            written = ::close(fd) == 0 && written;
        if (!written)
        {
            ::unlinkat(folders.Folder(), journalTemp.constData(), 0);
            return false;
        }
    }
    FileOperation();
    if (::renameat(folders.Folder(), journalTemp.constData(), folders.Folder(), journalName.constData()) != 0)
    {
        ::unlinkat(folders.Folder(), journalTemp.constData(), 0);
        return false;
    }
    // From here on the commit is marked: the temporary files stay until they have their names.
    m_bDone = true;
    ::fsync(folders.Folder());
    HoldAt("marked");

    bool ok = true;
    for (const SEntry& e : m_vecEntries)
        ok = Execute(folders, e) && ok;
    folders.Sync();
    if (!ok)
        return false;
    FileOperation();
    ::unlinkat(folders.Folder(), journalName.constData(), 0);
    g_dLastCommitMs = MP_UI_CalcTimeDifference(start);
    RemoveReplaced(folders, m_vecEntries);
    return true;
}

void CProjectCommit::RemoveReplaced(const CCommitFolders& folders, const QVector<SEntry>& entries)
{
    for (const SEntry& e : entries)
    {
        QByteArray name;
        const int parent = folders.Parent(e.strRelative, &name);
        if (e.cKind != eRemove && parent >= 0)
            RemoveAt(parent, name + ".old");
    }
}

void CProjectCommit::RemoveLeftovers(const QString& projectPath)
{
    const CCommitFolders folders(projectPath);
    if (folders.Folder() < 0)
        return;
    // Files only beside the project (a folder of such a name is none of the save's).
    for (const QString& path : {Temporary(projectPath), Replaced(projectPath), Temporary(JournalPath(projectPath))})
        ::unlinkat(folders.Folder(), QFile::encodeName(QFileInfo(path).fileName()).constData(), 0);
    // A data folder that is a link is not looked into.
    if (folders.Data() < 0)
        return;
    const int fd = ::dup(folders.Data());
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir)
    {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    QList<QByteArray> names;
    while (dirent* entry = ::readdir(dir))
    {
        const QByteArray child(entry->d_name);
        if (child.endsWith(".part") || child.endsWith(".old"))
            names << child;
    }
    ::closedir(dir);
    for (const QByteArray& child : names)
        RemoveAt(folders.Data(), child);
}

bool CProjectCommit::Recover(const QString& projectPath, QString* problem)
{
    const CProjectLock lock(projectPath, 10);
    if (lock.State() == CProjectLock::EState::Busy)
    {
        if (problem)
            *problem = lock.Problem();
        return false;
    }
    return RecoverLocked(projectPath, problem);
}

bool CProjectCommit::RecoverLocked(const QString& projectPath, QString* problem)
{
    if (problem)
        problem->clear();
    const QString journalPath = JournalPath(projectPath);
    const QByteArray journalName = QFile::encodeName(journalPath);
    struct stat st;
    if (::lstat(journalName.constData(), &st) != 0 && errno == ENOENT)
    {
        RemoveLeftovers(projectPath);
        return true;
    }
    // A journal that cannot be carried out as it stands is left for the user: nothing is renamed or
    // removed, and the project counts as damaged until the journal is gone.
    auto refuse = [&](const QString& reason)
    {
        const QString text = QCoreApplication::translate("CProjectFile", "Das Protokoll einer unterbrochenen Speicherung %1 wird nicht ausgeführt und bleibt "
                                      "liegen: %2")
                                 .arg(ShownNames::Path(journalPath), reason);
        std::printf("%s\n", qPrintable(text));
        std::fflush(stdout);
        if (problem)
            *problem = text;
        return false;
    };
    std::string bytes;
    // Read as the file it is: a link, a FIFO or a device is no journal of a save.
    const MP::SFileCheck read = MP::ReadRegularFile(journalName.constData(), kMaxJournalBytes, &bytes, false);
    if (!read.Ok())
        return refuse(SafeFiles::Reason(read));
    QVector<SEntry> entries;
    const QList<QByteArray> lines = QByteArray::fromStdString(bytes).split('\n');
    // head, entries, "end n", and the empty text after the last line break
    bool valid = lines.size() >= 3 && lines.first() == kJournalHead && lines.last().isEmpty();
    for (int i = 1; valid && i < lines.size() - 2; ++i)
    {
        const QByteArray& line = lines[i];
        const char kind = line.isEmpty() ? 0 : line[0];
        valid = line.size() > 2 && line[1] == ' ' && (kind == eFile || kind == eFolder || kind == eRemove);
        entries.append(SEntry{kind, QUrl::fromPercentEncoding(line.mid(2))});
    }
    valid = valid && lines[lines.size() - 2] == "end " + QByteArray::number(entries.size());
    if (!valid)
        return refuse(QCoreApplication::translate("CProjectFile", "es ist beschädigt"));
    const CCommitFolders folders(projectPath);
    const QString refusal = Refusal(projectPath, entries, folders);
    if (!refusal.isEmpty())
        return refuse(refusal);

    bool ok = true;
    for (const SEntry& e : entries)
        ok = Execute(folders, e) && ok;
    folders.Sync();
    if (!ok)
    {
        if (problem)
            *problem = QCoreApplication::translate("CProjectFile", "Eine unterbrochene Speicherung von %1 kann nicht abgeschlossen werden.")
                           .arg(ShownNames::Path(projectPath));
        return false;
    }
    ::unlinkat(folders.Folder(), QFile::encodeName(QFileInfo(journalPath).fileName()).constData(), 0);
    RemoveReplaced(folders, entries);
    std::printf("Completed an interrupted save of %s\n", ShownNames::Console(projectPath).constData());
    RemoveLeftovers(projectPath);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Project file
// ---------------------------------------------------------------------------------------------------

QString CProjectFile::FolderOf(const QString& projectPath)
{
    return QFileInfo(projectPath).absolutePath();
}

QString CProjectFile::DataFolderOf(const QString& projectPath)
{
    const QString name = QFileInfo(projectPath).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    return FolderOf(projectPath) + QLatin1Char('/') + base + DataExtension();
}

QString CProjectFile::WithExtension(const QString& path)
{
    return path.endsWith(Extension(), Qt::CaseSensitive) ? path : path + Extension();
}

CProjectFile::ESave CProjectFile::Save(const QString& projectPath, const SSave& request, QString* strFailedPath,
                                       QString* problem)
{
    QString dummy;
    QString& failed = strFailedPath ? *strFailedPath : dummy;
    const QString folder = FolderOf(projectPath);
    const QString data = DataFolderOf(projectPath);
    QDir().mkpath(folder);
    // One save of a project at a time, from its first temporary to the end of its commit: the
    // temporaries have fixed names, and a second save would write through the first one's files.
    const CProjectLock lock(projectPath, 9);
    if (lock.State() == CProjectLock::EState::Busy || lock.State() == CProjectLock::EState::Refused)
    {
        std::printf("Project not saved: %s\n", qPrintable(lock.Problem()));
        std::fflush(stdout);
        HostServices()->AddMessage(9, lock.Problem(), 2, -1.0f);
        if (problem)
            *problem = lock.Problem();
        const bool busy = lock.State() == CProjectLock::EState::Busy;
        failed = busy ? projectPath : CProjectLock::LockPath(projectPath);
        return busy ? ESave::Busy : ESave::NotWritable;
    }
    // A save begins from a whole project: an interrupted commit is completed first.
    if (!CProjectCommit::RecoverLocked(projectPath, nullptr))
    {
        failed = projectPath;
        return ESave::CommitFailed;
    }

    if (request.bReplaceOnlyConfirmed && !HoldsNothingElse(projectPath, request.confirmed))
        return ESave::Taken;
    // A data folder this save makes goes again when the save fails, once the commit has removed its
    // temporaries from it (only while it is empty: nothing else is ever removed with it).
    struct SMadeFolder
    {
        QString strPath;
        bool bKeep = false;
        ~SMadeFolder()
        {
            if (!strPath.isEmpty() && !bKeep)
                QDir().rmdir(strPath);
        }
    } madeData;
    CProjectCommit commit(projectPath);
    if (request.bReplaceOnlyConfirmed)
        commit.ReplaceOnly(request.confirmed);
    const QString temp = CProjectCommit::Temporary(projectPath);
    {
        CProjectCommit::FileOperation();
        QSettings settings(temp, QSettings::IniFormat);
        if (!settings.isWritable())
        {
            failed = projectPath;
            return ESave::NotWritable;
        }
        settings.clear();
        settings.setValue(QStringLiteral("Version"), kVersion);
        settings.setValue(QStringLiteral("PostProcessing"), request.bPostProcessing);
        settings.setValue(QStringLiteral("SaveMode"), request.iSaveMode);
        settings.setValue(QStringLiteral("IsActualProjectUndo"), request.bIsUndo);

        if (!QFileInfo(data).isDir())
        {
            if (!QDir(folder).mkdir(QFileInfo(data).fileName()))
            {
                failed = folder;
                return ESave::NoDataFolder;
            }
            madeData.strPath = data;
        }

        if (!CProjectParticipants::Save(request.vecParticipants, settings, data))
        {
            // The participant's file and the system's reason, where it gave them.
            if (!commit.FailedPath().isEmpty())
            {
                failed = commit.FailedPath();
                if (problem)
                    *problem = commit.FailureReason();
            }
            return ESave::Incomplete;
        }

        if (request.bSaveTimeline)
        {
            const int level = request.iUndoLevel;
            for (int i = 0; i <= level; ++i)
            {
                const QString name = QString::asprintf("temp%d", i);
                const QString source = request.strUndoFolder + QLatin1Char('/') + name;
                const QString target = data + QLatin1Char('/') + name;
                std::printf("copyDir: %s -> %s\n", ShownNames::Console(source).constData(), ShownNames::Console(target).constData());
                CProjectCommit::FileOperation();
                RemovePath(CProjectCommit::Temporary(target));
                // A copy that fails is not reported; the remaining copies go on. A link at a point's
                // name is no point: what it leads to is not copied.
                if (!QFileInfo(source).isSymLink() && CopyFolder(source, CProjectCommit::Temporary(target)))
                    commit.StageFolder(target);
                else
                    RemovePath(CProjectCommit::Temporary(target));
            }
            for (int k = std::max(level + 1, 0); k < kMaxUndoCopies; ++k)
            {
                const QString stale = data + QLatin1Char('/') + QString::asprintf("temp%d", k);
                if (!QFileInfo(stale).isDir())
                    break;
                std::printf("removeDir: %s\n", ShownNames::Console(stale).constData());
                commit.StageRemoval(stale);
            }
            const QString timeline = data + QStringLiteral("/timeline.ini");
            CProjectCommit::FileOperation();
            QFile::remove(CProjectCommit::Temporary(timeline));
            QSettings t(CProjectCommit::Temporary(timeline), QSettings::IniFormat);
            t.setValue(QStringLiteral("undolevel"), level);
            t.sync();
            if (t.status() != QSettings::NoError)
                return ESave::Incomplete;
            commit.StageFile(timeline);
        }
        if (request.fnStageMore && !request.fnStageMore(commit))
            return ESave::Incomplete;
        settings.sync();
        if (settings.status() != QSettings::NoError || !QFileInfo::exists(temp))
        {
            failed = projectPath;
            return ESave::NotWritable;
        }
    }
    HoldAt("staged");
    if (!commit.Commit())
    {
        failed = projectPath;
        return commit.NameTaken() ? ESave::Taken : ESave::CommitFailed;
    }
    madeData.bKeep = true;
    // Told once the project on the disk is the new one, never before (in the words the series uses
    // when it saves on its own).
    HostServices()->AddMessage(9, QCoreApplication::translate("CExposureSeries", "Projekt gespeichert"), 0, -1.0f);
    return ESave::Saved;
}

CProjectFile::SCheck CProjectFile::Check(const QString& projectPath)
{
    // No save runs through the project while it is checked; one that runs in another process past
    // the wait leaves it untouched, neither completed nor cleared, and unjudged.
    const CProjectLock lock(projectPath, 10);
    return CheckUnder(lock, projectPath);
}

CProjectFile::SCheck CProjectFile::CheckUnder(const CProjectLock& lock, const QString& projectPath)
{
    SCheck c;
    auto damaged = [&c](const QString& problem, const QString& file) {
        c.eResult = ECheck::Damaged;
        c.strProblem = problem;
        c.strFile = file;
        return c;
    };
    if (lock.State() == CProjectLock::EState::Busy)
    {
        c.eResult = ECheck::Unreadable;
        c.strProblem = lock.Problem();
        c.strFile = projectPath;
        return c;
    }
    {
        // A save that was cut short is completed first; a journal that is refused leaves the project
        // as the save left it, which is no whole project.
        QString journalProblem;
        if (!CProjectCommit::RecoverLocked(projectPath, &journalProblem))
            return damaged(journalProblem, CProjectCommit::JournalPath(projectPath));
    }
    const QString data = DataFolderOf(projectPath);
    {
        QString reason;
        if (!IsRegularFile(projectPath, &reason))
        {
            // A missing project file is incomplete; anything else in its place is refused with its kind.
            if (reason.isEmpty())
            {
                c.eResult = ECheck::Incomplete;
                c.strFile = projectPath;
                return c;
            }
            return damaged(reason, projectPath);
        }
    }
    if (!QFileInfo(data).isDir())
    {
        c.eResult = ECheck::Incomplete;
        c.strFile = data;
        return c;
    }
    {
        // The one reader: a regular file only, without waiting, no further than the limit.
        std::string bytes;
        const MP::SFileCheck read =
            MP::ReadRegularFile(SafeFiles::Name(projectPath).constData(), kMaxProjectFileBytes, &bytes);
        if (read.eResult == MP::EFileCheck::TooLarge)
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist zu groß für eine Projektdatei."), projectPath);
        if (!read.Ok() || bytes.size() != read.uiSize)
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist nicht lesbar."), projectPath);
        if (bytes.empty())
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist leer."), projectPath);
        const QByteArray text = QByteArray::fromStdString(bytes);
        // The writer produces 8-bit text: NUL bytes mean binary data or a UTF-16 text.
        if (text.contains('\0'))
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist keine Textdatei (binäre Daten oder UTF-16)."), projectPath);
        // Every line the writer produces ends with a line break: a file without one was cut.
        if (!text.endsWith('\n'))
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist unvollständig."), projectPath);
    }
    CSettingsFile file(projectPath, CSettingsFile::eRead);
    if (!file.HasValues())
    {
        // Values that could not be had say nothing about the project.
        c.eResult = ECheck::Unreadable;
        c.strProblem = file.Problem();
        c.strFile = projectPath;
        return c;
    }
    const QSettings& s = *file;
    if (s.status() != QSettings::NoError)
        return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist beschädigt."),
                       projectPath);

    bool ok = true;
    if (s.contains(QStringLiteral("Version")))
    {
        c.iVersion = s.value(QStringLiteral("Version")).toInt(&ok);
        if (!ok)
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist beschädigt."),
                           projectPath);
    }
    if (c.iVersion > kVersion)
    {
        c.eResult = ECheck::Incompatible;
        c.strFile = projectPath;
        return c;
    }
    if (s.contains(QStringLiteral("SaveMode")))
    {
        c.iSaveMode = s.value(QStringLiteral("SaveMode")).toInt(&ok);
        if (!ok)
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist beschädigt."),
                           projectPath);
    }
    c.bPostProcessing = s.value(QStringLiteral("PostProcessing")).toBool();

    // The series' header decides every allocation of the load. Numbers are whole decimal numbers:
    // "-1", "1e308" or a fraction are refused, never converted.
    const QString noSeries = QCoreApplication::translate("CProjectFile", "Die Belichtungsreihe der Projektdatei fehlt oder ist beschädigt.");
    auto number = [&s, &ok](const char* key) {
        const QString k = QString::fromLatin1(key);
        ok = s.contains(k);
        const qint64 v = ok ? s.value(k).toString().trimmed().toLongLong(&ok) : 0;
        return v;
    };
    const qint64 n = number("ExposureSeries/Size");
    if (!ok)
        return damaged(noSeries, projectPath);
    if (n < 1 || n > CExposureSeries::kMaxExposures)
        return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei nennt eine ungültige Zahl von Belichtungen (%1).").arg(n), projectPath);
    qint64 dims[4];
    const char* keys[4] = {"ExposureSeries/Width", "ExposureSeries/Height", "ExposureSeries/WidthPrev",
                           "ExposureSeries/HeightPrev"};
    for (int k = 0; k < 4; ++k)
    {
        dims[k] = number(keys[k]);
        if (!ok || dims[k] < 1 || dims[k] > CExposureSeries::kMaxArea)
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei nennt eine ungültige Bildgröße."), projectPath);
    }
    if (dims[2] > dims[0] || dims[3] > dims[1] || dims[0] * dims[1] > CExposureSeries::kMaxArea)
        return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei nennt eine ungültige Bildgröße."), projectPath);
    const qint64 pixels = dims[0] * dims[1];
    bool anyReal = false;
    for (int i = 0; i < n; ++i)
    {
        const QString g = QString::asprintf("Exposure%04i/", i);
        for (const char* key : {"Active", "Master", "Synthetic", "ExposureValue", "GlobalWeight"})
        {
            if (!s.contains(g + QString::fromLatin1(key)))
                return damaged(noSeries, projectPath);
        }
        const bool synthetic = s.value(g + QStringLiteral("Synthetic")).toBool();
        anyReal = anyReal || !synthetic;
        struct
        {
            const char* pattern;
            qint64 length;
            bool wanted;
        } files[2] = {{"/CMap%04i.dat", pixels * 6, !synthetic}, {"/MWMap%04i.dat", pixels * 2, true}};
        for (const auto& file : files)
        {
            if (!file.wanted)
                continue;
            const QString path = data + QString::asprintf(file.pattern, i);
            QString reason;
            if (!IsRegularFile(path, &reason))
                return damaged(reason.isEmpty() ? QCoreApplication::translate("CProjectFile", "Eine Datei des Projekts fehlt.") : reason, path);
            if (!IsDataFileLength(path, file.length))
                return damaged(QCoreApplication::translate(
                                   "CProjectFile", "Eine Datei des Projekts hat nicht die erwartete Länge."),
                               path);
        }
    }
    // Synthetic exposures are made from the others: a series of nothing else merges to black.
    if (!anyReal)
        return damaged(QCoreApplication::translate("CProjectFile", "Alle Belichtungen der Projektdatei sind synthetisch; es gibt kein Bild, aus dem sie "
                          "entstehen könnten."),
                       projectPath);
    // The memory the loaded series takes, checked before anything is allocated.
    const qint64 need = (n * kBytesPerExposurePixel + kBytesPerResultPixel) * (pixels + dims[2] * dims[3]);
    const qint64 available = AvailableMemory();
    if (available >= 0 && need > available)
        return damaged(QCoreApplication::translate("CProjectFile", "Für die Belichtungsreihe der Projektdatei (%1 x %2 Pixel, %3 Belichtungen) reicht der "
                          "Speicher nicht: %4 MB nötig, %5 MB frei.")
                           .arg(dims[0])
                           .arg(dims[1])
                           .arg(n)
                           .arg(need >> 20)
                           .arg(available >> 20),
                       projectPath);
    return c;
}

bool CProjectFile::IsRegularFile(const QString& path, QString* reason)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    {
        const int err = errno;
        if (reason)
        {
            if (err == ELOOP)
                *reason = QCoreApplication::translate("CProjectFile", "Der Pfad ist eine Schleife symbolischer Verweise.");
            else if (err == ENOENT || err == ENOTDIR)
                reason->clear();
            else
                *reason = QCoreApplication::translate("CProjectFile", "Die Datei ist nicht zugänglich: %1").arg(QString::fromLocal8Bit(std::strerror(err)));
        }
        return false;
    }
    if (S_ISREG(st.st_mode))
        return true;
    if (reason)
    {
        if (S_ISDIR(st.st_mode))
            *reason = QCoreApplication::translate("CProjectFile", "Der Pfad ist ein Ordner, keine Datei.");
        else if (S_ISFIFO(st.st_mode))
            *reason = QCoreApplication::translate("CProjectFile", "Der Pfad ist eine Pipe (FIFO), keine gewöhnliche Datei.");
        else
            *reason = QCoreApplication::translate("CProjectFile", "Der Pfad ist keine gewöhnliche Datei (Gerät oder Socket).");
    }
    return false;
}

qint64 CProjectFile::AvailableMemory()
{
    return MachineMemory::Available();
}

bool CProjectFile::Load(const QString& projectPath, CExposureSeries** series, const QVector<IProject*>& others)
{
    // Without a place to hand it to, the series is loaded (the project's sections stay in order) and
    // let go again.
    auto created = std::make_unique<CExposureSeries>();
    QVector<IProject*> participants = others;
    participants.append(created.get());
    const bool loaded = Load(projectPath, participants);
    if (series)
        *series = created.release();
    return loaded;
}

bool CProjectFile::Load(const QString& projectPath, const QVector<IProject*>& participants)
{
    // The load relies on what the check proves; a project that fails it leaves the new series empty.
    // The lock is held until the participants have read their files, so that a save of another
    // process can't replace some of them between the check and the reads.
    const CProjectLock lock(projectPath, 10);
    const SCheck check = CheckUnder(lock, projectPath);
    if (check.eResult != ECheck::Ok)
    {
        QString reason = check.strProblem;
        if (check.eResult == ECheck::Incomplete)
            reason = QCoreApplication::translate("CProjectFile", "Die Projektdatei oder ihr Datenordner fehlt.");
        else if (check.eResult == ECheck::Incompatible)
            reason = QCoreApplication::translate("CProjectFile", "Die Projektdatei stammt von einer neueren Version.");
        const QString text = QCoreApplication::translate("CProjectFile", "Projekt nicht geladen: %1: %2").arg(ShownNames::Path(check.strFile), reason);
        std::fprintf(stderr, "%s\n", qPrintable(text));
        if (HostServices())
            HostServices()->AddMessage(10, text, 2, -1.0f);
        return false;
    }
    CSettingsFile file(projectPath, CSettingsFile::eRead);
    return CProjectParticipants::Load(participants, *file, DataFolderOf(projectPath));
}

int CProjectFile::TimelineLevel(const QString& dataFolder, bool* hasTimeline)
{
    const QString file = dataFolder + QStringLiteral("/timeline.ini");
    const bool present = QFileInfo(file).isFile();
    if (hasTimeline)
        *hasTimeline = present;
    if (!present)
        return -1;
    CSettingsFile settingsFile(file, CSettingsFile::eRead);
    const QSettings& t = *settingsFile;
    bool ok = false;
    qint64 level = t.value(QStringLiteral("undolevel"), 0).toLongLong(&ok);
    if (!ok)
        level = 0;
    if (level < 0)
        return -1;
    int count = 0;
    while (count <= level && count < kMaxUndoCopies &&
           QFileInfo(dataFolder + QString::asprintf("/temp%d", count)).isDir())
        ++count;
    return count - 1;
}
