#include "project/CProjectFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "series/CExposureSeries.h"
#include "host/CMachineMemory.h"
#include "host/IHostServices.h"
#include "project/IProject.h"
#include "MP_calc.h"

std::function<void()> CProjectCommit::sm_fileOperationHook;

namespace CProjectFileLocal
{
// Set on the saving thread before the participants' jobs start; read by those jobs.
std::atomic<CProjectCommit*> g_pActive{nullptr};
std::atomic<double> g_dLastCommitMs{0.0};

// Writes what the system holds of a file or folder through to the disk.
void SyncPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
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
        if (info.isDir() && !info.isSymLink())
        {
            if (!CopyFolder(info.filePath(), to))
                return false;
        }
        else if (!QFile::copy(info.filePath(), to))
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

// The longest project file the reader takes (the writer's are a few kilobytes).
constexpr qint64 kMaxProjectFileBytes = qint64(16) << 20;
// Bytes an exposure takes per pixel once loaded: the 16-bit RGB image, its weight map and its
// manual weight map; the preview needs the same per preview pixel.
constexpr qint64 kBytesPerExposurePixel = 6 + 2 + 2;
// Bytes per pixel the document takes beside its exposures, at full and at preview size: the series'
// merged 16-bit RGB result and the post-processing result rendered from it.
constexpr qint64 kBytesPerResultPixel = 6 + 6;

// Raw length of a buffer file, or a compressed one whose header names that length.
bool IsDataFileLength(const QString& path, qint64 raw)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    if (size == raw)
        return true;
    if (size <= 4 || raw > static_cast<qint64>(0xFFFFFFFFu) || size > CProjectFile::MaxCompressedLength(raw))
        return false;
    const QByteArray head = f.read(4);
    if (head.size() != 4)
        return false;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(head.constData());
    const quint32 count = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    return static_cast<qint64>(count) == raw;
}
} // namespace CProjectFileLocal

using namespace CProjectFileLocal;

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

CProjectCommit* CProjectCommit::Active()
{
    return g_pActive;
}

bool CProjectCommit::Stage(char kind, const QString& path)
{
    const QString relative = QDir(m_strFolder).relativeFilePath(QFileInfo(path).absoluteFilePath());
    if (m_bDone || !IsInside(relative))
        return false;
    m_vecEntries.append(SEntry{kind, relative});
    return true;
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

bool CProjectCommit::Execute(const QString& folder, const SEntry& entry)
{
    const QString path = folder + QLatin1Char('/') + entry.strRelative;
    const QString temp = Temporary(path);
    FileOperation();
    switch (entry.cKind)
    {
    case eFile:
    case eFolder:
        // The replaced file or folder steps aside (freeing its space is no part of the commit) and
        // goes once the commit is complete.
        if (!QFileInfo::exists(temp))
            return true;
        if (QFileInfo::exists(path))
        {
            if (!(RemovePath(Replaced(path)) && RenameOver(path, Replaced(path))))
                return false;
            FileOperation();
        }
        return RenameOver(temp, path);
    case eRemove:
        return RemovePath(path);
    default:
        return false;
    }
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

    // Everything the renames will expose is on the disk before the journal marks the commit.
    for (const SEntry& e : m_vecEntries)
    {
        const QString temp = Temporary(m_strFolder + QLatin1Char('/') + e.strRelative);
        if (e.cKind == eFile)
            SyncPath(temp);
        else if (e.cKind == eFolder)
            SyncTree(temp);
    }

    QByteArray journal = kJournalHead + '\n';
    for (const SEntry& e : m_vecEntries)
        journal += e.cKind + QByteArray(" ") + QUrl::toPercentEncoding(e.strRelative) + '\n';
    journal += "end " + QByteArray::number(m_vecEntries.size()) + '\n';

    const QString journalPath = JournalPath(m_strProjectPath);
    const QString journalTemp = Temporary(journalPath);
    {
        FileOperation();
        QFile f(journalTemp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(journal) != journal.size() || !f.flush())
        {
            f.close();
            QFile::remove(journalTemp);
            return false;
        }
        ::fsync(f.handle());
    }
    FileOperation();
    if (!RenameOver(journalTemp, journalPath))
    {
        QFile::remove(journalTemp);
        return false;
    }
    // From here on the commit is marked: the temporary files stay until they have their names.
    m_bDone = true;
    SyncPath(m_strFolder);

    bool ok = true;
    for (const SEntry& e : m_vecEntries)
        ok = Execute(m_strFolder, e) && ok;
    SyncPath(CProjectFile::DataFolderOf(m_strProjectPath));
    SyncPath(m_strFolder);
    if (!ok)
        return false;
    FileOperation();
    QFile::remove(journalPath);
    g_dLastCommitMs = MP_UI_CalcTimeDifference(start);
    RemoveReplaced(m_strFolder, m_vecEntries);
    return true;
}

void CProjectCommit::RemoveReplaced(const QString& folder, const QVector<SEntry>& entries)
{
    for (const SEntry& e : entries)
    {
        if (e.cKind != eRemove)
            RemovePath(Replaced(folder + QLatin1Char('/') + e.strRelative));
    }
}

void CProjectCommit::RemoveLeftovers(const QString& projectPath)
{
    QFile::remove(Temporary(projectPath));
    QFile::remove(Replaced(projectPath));
    QFile::remove(Temporary(JournalPath(projectPath)));
    const QString data = CProjectFile::DataFolderOf(projectPath);
    if (!QFileInfo(data).isDir())
        return;
    const QDir dir(data);
    for (const QFileInfo& info :
         dir.entryInfoList(QStringList{QStringLiteral("*.part"), QStringLiteral("*.old")},
                           QDir::AllEntries | QDir::Hidden | QDir::System))
        RemovePath(info.filePath());
}

bool CProjectCommit::Recover(const QString& projectPath)
{
    const QString journalPath = JournalPath(projectPath);
    QFile f(journalPath);
    if (f.exists())
    {
        QVector<SEntry> entries;
        bool valid = false;
        if (f.open(QIODevice::ReadOnly) && f.size() < (qint64(64) << 20))
        {
            const QList<QByteArray> lines = f.readAll().split('\n');
            // head, entries, "end n", and the empty text after the last line break
            if (lines.size() >= 3 && lines.first() == kJournalHead && lines.last().isEmpty())
            {
                const QByteArray end = lines[lines.size() - 2];
                valid = true;
                for (int i = 1; i < lines.size() - 2 && valid; ++i)
                {
                    const QByteArray& line = lines[i];
                    const char kind = line.isEmpty() ? 0 : line[0];
                    const QString relative = QUrl::fromPercentEncoding(line.mid(2));
                    valid = line.size() > 2 && line[1] == ' ' && (kind == eFile || kind == eFolder || kind == eRemove) &&
                            IsInside(relative);
                    entries.append(SEntry{kind, relative});
                }
                valid = valid && end == "end " + QByteArray::number(entries.size());
            }
        }
        f.close();
        if (valid)
        {
            const QString folder = CProjectFile::FolderOf(projectPath);
            bool ok = true;
            for (const SEntry& e : entries)
                ok = Execute(folder, e) && ok;
            SyncPath(CProjectFile::DataFolderOf(projectPath));
            SyncPath(folder);
            if (!ok)
                return false;
            QFile::remove(journalPath);
            RemoveReplaced(folder, entries);
            std::printf("Completed an interrupted save of %s\n", qPrintable(projectPath));
        }
        QFile::remove(journalPath);
    }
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

CProjectFile::ESave CProjectFile::Save(const QString& projectPath, const SSave& request, QString* strFailedPath)
{
    QString dummy;
    QString& failed = strFailedPath ? *strFailedPath : dummy;
    const QString folder = FolderOf(projectPath);
    const QString data = DataFolderOf(projectPath);
    QDir().mkpath(folder);
    // A save begins from a whole project: an interrupted commit is completed first.
    if (!CProjectCommit::Recover(projectPath))
    {
        failed = projectPath;
        return ESave::CommitFailed;
    }

    CProjectCommit commit(projectPath);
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

        if (!QFileInfo(data).isDir() && !QDir(folder).mkdir(QFileInfo(data).fileName()))
        {
            failed = folder;
            return ESave::NoDataFolder;
        }

        IProject::s_bIncomplete = false;
        IProject::Save(settings, data);
        if (IProject::s_bIncomplete)
            return ESave::Incomplete;

        if (request.bSaveTimeline)
        {
            const int level = request.iUndoLevel;
            for (int i = 0; i <= level; ++i)
            {
                const QString name = QString::asprintf("temp%d", i);
                const QString source = request.strUndoFolder + QLatin1Char('/') + name;
                const QString target = data + QLatin1Char('/') + name;
                std::printf("copyDir: %s -> %s\n", qPrintable(source), qPrintable(target));
                CProjectCommit::FileOperation();
                RemovePath(CProjectCommit::Temporary(target));
                // A copy that fails is not reported; the remaining copies go on.
                if (CopyFolder(source, CProjectCommit::Temporary(target)))
                    commit.StageFolder(target);
                else
                    RemovePath(CProjectCommit::Temporary(target));
            }
            for (int k = std::max(level + 1, 0); k < kMaxUndoCopies; ++k)
            {
                const QString stale = data + QLatin1Char('/') + QString::asprintf("temp%d", k);
                if (!QFileInfo(stale).isDir())
                    break;
                std::printf("removeDir: %s\n", qPrintable(stale));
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
    if (!commit.Commit())
    {
        failed = projectPath;
        return ESave::CommitFailed;
    }
    return ESave::Saved;
}

CProjectFile::SCheck CProjectFile::Check(const QString& projectPath)
{
    SCheck c;
    auto damaged = [&c](const QString& problem, const QString& file) {
        c.eResult = ECheck::Damaged;
        c.strProblem = problem;
        c.strFile = file;
        return c;
    };
    CProjectCommit::Recover(projectPath);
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
        QFile f(projectPath);
        if (!f.open(QIODevice::ReadOnly))
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist nicht lesbar."), projectPath);
        if (f.size() == 0)
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist leer."), projectPath);
        if (f.size() > kMaxProjectFileBytes)
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist zu groß für eine Projektdatei."), projectPath);
        const QByteArray text = f.readAll();
        if (text.size() != f.size())
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist nicht lesbar."), projectPath);
        // The writer produces 8-bit text: NUL bytes mean binary data or a UTF-16 text.
        if (text.contains('\0'))
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist keine Textdatei (binäre Daten oder UTF-16)."), projectPath);
        // Every line the writer produces ends with a line break: a file without one was cut.
        if (!text.endsWith('\n'))
            return damaged(QCoreApplication::translate("CProjectFile", "Die Projektdatei ist unvollständig."), projectPath);
    }
    QSettings s(projectPath, QSettings::IniFormat);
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

bool CProjectFile::Load(const QString& projectPath, CExposureSeries** series)
{
    CExposureSeries* created = new CExposureSeries();
    if (series)
        *series = created;
    // The load relies on what the check proves; a project that fails it leaves the new series empty.
    const SCheck check = Check(projectPath);
    if (check.eResult != ECheck::Ok)
    {
        QString reason = check.strProblem;
        if (check.eResult == ECheck::Incomplete)
            reason = QCoreApplication::translate("CProjectFile", "Die Projektdatei oder ihr Datenordner fehlt.");
        else if (check.eResult == ECheck::Incompatible)
            reason = QCoreApplication::translate("CProjectFile", "Die Projektdatei stammt von einer neueren Version.");
        const QString text = QCoreApplication::translate("CProjectFile", "Projekt nicht geladen: %1: %2").arg(QDir::toNativeSeparators(check.strFile), reason);
        std::fprintf(stderr, "%s\n", qPrintable(text));
        if (HostServices())
            HostServices()->AddMessage(10, text, 2, -1.0f);
        return false;
    }
    QSettings s(projectPath, QSettings::IniFormat);
    IProject::s_bIncomplete = false;
    IProject::Load(s, DataFolderOf(projectPath));
    return !IProject::s_bIncomplete;
}

int CProjectFile::TimelineLevel(const QString& dataFolder, bool* hasTimeline)
{
    const QString file = dataFolder + QStringLiteral("/timeline.ini");
    const bool present = QFileInfo(file).isFile();
    if (hasTimeline)
        *hasTimeline = present;
    if (!present)
        return -1;
    QSettings t(file, QSettings::IniFormat);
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
