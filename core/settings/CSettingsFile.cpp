#include "settings/CSettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "settings/SafeFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Where the private copies live: a folder in memory where there is one (the settings class flushes
// every copy it writes to the disk, which on a disk costs milliseconds per save), else the temporary
// folder.
QString SettingsCopyFolder()
{
    static const QString folder = []
    {
        // The user's own runtime folder first (private), then the shared one in memory.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        struct stat st;
        if (!runtime.isEmpty() && ::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
            st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
            return QFile::decodeName(runtime);
        const QFileInfo shared(QStringLiteral("/dev/shm"));
        if (shared.isDir() && shared.isWritable())
            return shared.filePath();
        return QDir::tempPath();
    }();
    return folder;
}
} // namespace

CSettingsFile::CSettingsFile(const QString& path, EAccess access) : m_strPath(path), m_eAccess(access)
{
    QByteArray bytes;
    QString problem;
    if (SafeFiles::Read(path, kMaxBytes, &bytes, &problem))
    {
        m_bRead = true;
        m_bExists = true;
        m_Saved = bytes;
    }
    else if (!problem.isEmpty())
    {
        m_bUnreadable = true;
        m_strProblem = problem;
        SafeFiles::Report(SafeFiles::NotReadMessage(path, problem));
    }
    // The settings class works on a private copy of what was read.
    m_pCopy = std::make_unique<QTemporaryFile>(SettingsCopyFolder() + QStringLiteral("/halvero-settings-XXXXXX.ini"));
    if (m_pCopy->open() && m_pCopy->write(bytes) == bytes.size() && m_pCopy->flush())
    {
        m_pCopy->close();
        m_pSettings = std::make_unique<QSettings>(m_pCopy->fileName(), QSettings::IniFormat);
    }
    else
    {
        // Without a copy the values live in memory only and nothing is written.
        m_pCopy.reset();
        m_pSettings = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
    }
}

CSettingsFile::~CSettingsFile()
{
    if (m_eAccess == eReadWrite)
        Save();
    // The settings class writes its copy as it goes: it goes before the copy does.
    m_pSettings.reset();
    m_pCopy.reset();
}

bool CSettingsFile::Save()
{
    if (m_eAccess != eReadWrite)
        return false;
    m_pSettings->sync();
    QByteArray bytes;
    bool copied = false;
    if (m_pCopy && m_pSettings->status() == QSettings::NoError)
    {
        QFile copy(m_pCopy->fileName());
        if (copy.open(QIODevice::ReadOnly))
        {
            bytes = copy.readAll();
            copied = copy.error() == QFile::NoError;
        }
    }
    if (!copied)
    {
        m_strProblem = QCoreApplication::translate("SafeFiles", "die Einstellungen können nicht zwischengespeichert werden");
        SafeFiles::Report(SafeFiles::NotWrittenMessage(m_strPath, m_strProblem));
        return false;
    }
    // Nothing changed: the file stays as it is.
    if (bytes == m_Saved && (m_bExists || bytes.isEmpty()))
        return true;
    // A file that stands but could not be read (no regular file, too large, not readable) is not
    // replaced by the values set here alone: it stays as it is.
    if (m_bUnreadable)
    {
        SafeFiles::Report(SafeFiles::NotWrittenMessage(m_strPath, m_strProblem));
        return false;
    }
    // The settings class made missing folders itself; so does this writer.
    const QString folder = QFileInfo(m_strPath).absolutePath();
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    QString problem;
    if (!SafeFiles::Write(m_strPath, bytes, &problem))
    {
        m_strProblem = problem;
        SafeFiles::Report(SafeFiles::NotWrittenMessage(m_strPath, problem));
        return false;
    }
    m_Saved = bytes;
    m_bExists = true;
    return true;
}
