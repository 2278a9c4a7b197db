// Project files: the header, the checks a project passes before anything of the open document is
// replaced, and an all-or-nothing commit of a save.
//
// A save writes every file under a temporary name (the final name + ".part") and flushes it; a journal
// listing the renames is written last and takes its name with one rename (the mark); then the renames
// run, the project file last, and the journal goes; the replaced files, set aside by the renames,
// go after it. Whoever opens or saves the project next completes
// a marked commit, or removes the leftovers of one that was never marked. A save cut short at any
// moment thus leaves the earlier project or the new one, never a mixture. The temporaries have fixed
// names: one save of a project runs at a time, under the project's lock (CProjectLock).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "runtime/MP_files.h"

class CExposureSeries;
class IProject;
namespace CProjectFileLocal
{
class CCommitFolders;
}

// The save lock of a project: an advisory lock (flock) on the file "<project>.lock" beside it. A save
// holds it from its first temporary to the end of its commit, and an open holds it while it completes
// or clears an interrupted save and checks the project, so no save runs through another's files. The
// holder removes the (empty) file as it lets go; the system lets go of the lock when its process ends,
// however it ends, and a file left so is taken by the next one. A link, a folder or a FIFO at the
// file's name is not followed nor taken.
class CProjectLock
{
public:
    enum class EState
    {
        Held,
        Unsupported, // the project's file system takes no locks: the caller goes on without one
        Busy,        // another save kept the lock past the wait
        Refused      // no lock file of its own could be had: Problem() says why
    };
    // Takes the lock, waiting up to WaitMilliseconds() while another process holds it; a wait is
    // posted as a message of the category.
    CProjectLock(const QString& projectPath, int category);
    ~CProjectLock();
    CProjectLock(const CProjectLock&) = delete;
    CProjectLock& operator=(const CProjectLock&) = delete;

    EState State() const { return m_eState; }
    // Why the lock is not held, in the user's language; empty when it is.
    const QString& Problem() const { return m_strProblem; }

    static QString LockPath(const QString& projectPath) { return projectPath + QStringLiteral(".lock"); }
    // How long a save or an open waits for another save of the project (HALVERO_TEST_PROJECT_LOCK_WAIT_MS
    // sets it for tests).
    static int WaitMilliseconds();
    static constexpr int kWaitMs = 60000;

    // The lock call (flock); tests stand in a file system without locks.
    static std::function<int(int fd, int operation)> sm_lockCall;

private:
    // Whether the open file is the one the name stands for.
    bool HoldsTheName() const;
    void Release();

    int m_iFolder = -1;
    int m_iFd = -1;
    QByteArray m_baName;
    EState m_eState = EState::Refused;
    QString m_strProblem;
};

class CProjectCommit
{
public:
    // The commit of the project file at the path; it is the active commit (participants stage their
    // files with it) until it is destroyed. A commit destroyed before it was carried out removes the
    // temporary files it was handed.
    explicit CProjectCommit(const QString& projectPath);
    ~CProjectCommit();
    CProjectCommit(const CProjectCommit&) = delete;
    CProjectCommit& operator=(const CProjectCommit&) = delete;

    static CProjectCommit* Active();
    static QString Temporary(const QString& path) { return path + QStringLiteral(".part"); }
    static QString JournalPath(const QString& projectPath) { return projectPath + QStringLiteral(".commit"); }
    // Where a replaced file or folder waits until the commit is complete.
    static QString Replaced(const QString& path) { return path + QStringLiteral(".old"); }

    // Temporary(path) was written and replaces path on commit (a file or a folder). Paths are what a
    // save stages: the project file, files and the folders "temp%d" and the painter's directly in the
    // data folder, and beside an undo point's project file its pictures; anything else is refused.
    bool StageFile(const QString& path);
    bool StageFolder(const QString& path);
    // path (a file or a folder) goes on commit.
    bool StageRemoval(const QString& path);
    // Flushes the staged files, writes the journal, renames (the project file's temporary last) and
    // removes the journal. False when the commit could not be marked (nothing was replaced) or a
    // rename failed after the mark (the next open or save completes it).
    bool Commit();
    // The commit replaces a project file only when it is `confirmed` (the regular file the name itself
    // held when the user said to replace it); anything else at the name (a file, a link, a folder that
    // came after the question) is kept, the commit is not marked and NameTaken() is true.
    void ReplaceOnly(MP::SFileId confirmed);
    bool NameTaken() const { return m_bNameTaken; }
    // A participant's file that could not be written, and why (the system's words): the first one of
    // the save is kept, for the save to name.
    void NoteFailure(const QString& path, const QString& reason);
    const QString& FailedPath() const { return m_strFailedPath; }
    const QString& FailureReason() const { return m_strFailureReason; }

    // Completes a marked commit of the project, else removes the temporary files an unmarked one
    // left; true when the project is then in a whole state. A journal that names anything a save
    // does not stage (the project file; files and staged folders directly in the data folder; the
    // pictures of an undo point), reaches anything through a symbolic link, or is no regular file of
    // its own is refused and left in place with nothing renamed or removed; *problem then says why.
    // Takes the project's lock for it: while another process saves the project nothing is touched, and
    // the project counts as not whole (*problem says so).
    static bool Recover(const QString& projectPath, QString* problem = nullptr);

    // Milliseconds the last commit of this process took, from flushing its files to removing its
    // journal (the share of a save that the all-or-nothing replacement costs).
    static double LastCommitMilliseconds();

    // Called before every file operation of a project save (tests kill the process there).
    static std::function<void()> sm_fileOperationHook;
    static void FileOperation()
    {
        if (sm_fileOperationHook)
            sm_fileOperationHook();
    }

private:
    friend class CProjectFile;
    // Recover() for a caller that holds the project's lock.
    static bool RecoverLocked(const QString& projectPath, QString* problem);

    enum EKind
    {
        eFile = 'R',
        eFolder = 'F',
        eRemove = 'D'
    };
    struct SEntry
    {
        char cKind;
        QString strRelative; // to the project's folder
    };
    bool Stage(char kind, const QString& path);
    // Why the entries cannot be carried out as they stand; empty when they can.
    static QString Refusal(const QString& projectPath, const QVector<SEntry>& entries,
                           const CProjectFileLocal::CCommitFolders& folders);
    static bool Execute(const CProjectFileLocal::CCommitFolders& folders, const SEntry& entry);
    static void RemoveLeftovers(const QString& projectPath);
    static void RemoveReplaced(const CProjectFileLocal::CCommitFolders& folders, const QVector<SEntry>& entries);

    QString m_strProjectPath;
    QString m_strFolder;
    QVector<SEntry> m_vecEntries;
    bool m_bDone = false;
    bool m_bReplaceOnly = false;
    MP::SFileId m_confirmed;
    bool m_bNameTaken = false;
    QString m_strFailedPath;
    QString m_strFailureReason;
    CProjectCommit* m_pPrevious = nullptr;
};

class CProjectFile
{
public:
    static constexpr int kVersion = 300;
    static constexpr int kSaveMode = 8;
    static constexpr int kMaxUndoCopies = 50000;

    static QString Extension() { return QStringLiteral(".lumivexProject"); }
    static QString DataExtension() { return QStringLiteral(".lumivexdata"); }
    // The project file's folder, without the trailing "/".
    static QString FolderOf(const QString& projectPath);
    // The data folder: the path up to the file name's last "." (the whole name when it has none) +
    // ".lumivexdata".
    static QString DataFolderOf(const QString& projectPath);
    // A chosen name with the extension appended unless it ends with it (case-sensitive).
    static QString WithExtension(const QString& path);

    struct SSave
    {
        bool bPostProcessing = false;
        int iSaveMode = kSaveMode;
        bool bIsUndo = false;
        // Copies of the undo point folders "temp%d" of strUndoFolder for 0..iUndoLevel and
        // "timeline.ini" (when bSaveTimeline).
        bool bSaveTimeline = false;
        int iUndoLevel = -1;
        QString strUndoFolder;
        // Further files of the project's folder that belong to the same save: called after the
        // participants, it writes them as temporaries and stages them on the commit; false makes the
        // save incomplete (nothing is replaced).
        std::function<bool(CProjectCommit& commit)> fnStageMore;
        // The participants whose sections are written, in this order (the document's registration
        // order); none: a project of the header and undo copies alone.
        QVector<IProject*> vecParticipants;
        // Saves under a name the user chose: a project file at the name is replaced only when it is
        // `confirmed` (CProjectCommit::ReplaceOnly); anything else there is kept (ESave::Taken).
        bool bReplaceOnlyConfirmed = false;
        MP::SFileId confirmed;
    };
    enum class ESave
    {
        Saved,
        NotWritable,   // the project file: strFailedPath names it
        NoDataFolder,  // the data folder could not be created: strFailedPath names the project's folder
        Incomplete,    // a participant could not write its files (strFailedPath and *problem name the
                       // first file and the system's reason, where the participant told them)
        CommitFailed,  // the commit could not be carried out
        Taken,         // bReplaceOnlyConfirmed: another file holds the name; nothing was replaced
        Busy           // another save of the project held its lock past the wait
    };
    // Takes the project's lock, writes the header, every participant and the undo copies, then commits.
    // Progress and errors are posted on category 9 by the caller and the participants; "Projekt
    // gespeichert" once the commit is complete. *problem (when given) says in the user's language why
    // the project was not saved when its lock was not had (Busy; NotWritable naming the lock file).
    static ESave Save(const QString& projectPath, const SSave& request, QString* strFailedPath = nullptr,
                      QString* problem = nullptr);

    enum class ECheck
    {
        Ok,
        Incomplete,   // the project file or its data folder is missing
        Incompatible, // a Version above the one this program writes
        Damaged,      // strProblem and strFile say what and where
        Unreadable    // the project could not be read now (strProblem says why); no judgement on it
    };
    struct SCheck
    {
        ECheck eResult = ECheck::Ok;
        QString strProblem;
        QString strFile;
        int iVersion = 0;
        int iSaveMode = 3; // the project's "SaveMode", 3 without the key
        bool bPostProcessing = false;
    };
    // Completes or clears an interrupted save, then checks what a load relies on before anything is
    // replaced: the settings' status, Version, the data folder, the series' header and each data file's
    // presence and length. Under the project's lock: while another process saves the project past the
    // wait, the project is Unreadable and nothing of it is touched.
    static SCheck Check(const QString& projectPath);

    // Lets every participant load, in the order given; false when the project failed its check or a
    // participant could not restore everything it had (the document is then not the project any more).
    static bool Load(const QString& projectPath, const QVector<IProject*>& participants);
    // Creates a new series (*series, owned by the caller) and loads it after the other participants;
    // with series null, the series is loaded and freed again.
    static bool Load(const QString& projectPath, CExposureSeries** series,
                     const QVector<IProject*>& others = QVector<IProject*>());

    // True for a regular file (symbolic links followed); otherwise *reason (when given) says what the
    // path is instead: missing, a directory, a FIFO or device, a loop of symbolic links.
    static bool IsRegularFile(const QString& path, QString* reason = nullptr);
    // The longest compressed buffer file that can hold `raw` bytes (zlib's bound and the length head).
    static qint64 MaxCompressedLength(qint64 raw) { return raw + raw / 1000 + 64; }
    // Bytes of memory this process can still take (host/CMachineMemory.h); -1 when unknown.
    static qint64 AvailableMemory();

    // The undo level of the data folder's "timeline.ini" (0 without the key), held to the consecutive
    // "temp%d" copies present; -1 without "timeline.ini" or copies.
    static int TimelineLevel(const QString& dataFolder, bool* hasTimeline = nullptr);

private:
    // Check with the project's lock taken by the caller (or found busy).
    static SCheck CheckUnder(const CProjectLock& lock, const QString& projectPath);
};
