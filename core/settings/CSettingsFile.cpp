#include "settings/CSettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "settings/SafeFiles.h"
#include "runtime/MP_files.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Where the private copies live, in the order tried: the user's own runtime folder (private, in
// memory; the settings class flushes every copy it writes to the disk, which on a disk costs
// milliseconds per save), then the shared folder in memory, then the temporary folder. A folder
// that is full or cannot be written gives way to the next.
QStringList SettingsCopyFolders()
{
    QStringList folders;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (!runtime.isEmpty() && ::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
        folders << QFile::decodeName(runtime);
    const QFileInfo shared(QStringLiteral("/dev/shm"));
    if (shared.isDir() && shared.isWritable())
        folders << shared.filePath();
    const QString temp = QDir::tempPath();
    if (!folders.contains(temp))
        folders << temp;
    return folders;
}

// A private copy of the bytes in the first folder that takes them whole; null when none does.
std::unique_ptr<QTemporaryFile> SettingsCopy(const QByteArray& bytes)
{
    for (const QString& folder : SettingsCopyFolders())
    {
        auto copy = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/halvero-settings-XXXXXX.ini"));
        if (copy->open() && copy->write(bytes) == bytes.size() && copy->flush())
        {
            copy->close();
            return copy;
        }
    }
    return nullptr;
}
} // namespace

CSettingsFile::CSettingsFile(const QString& path, EAccess access) : m_strPath(path), m_eAccess(access)
{
    // Read as the file it is (a regular file, opened without waiting, no further than the limit); the
    // descriptor stays open until the values are in the settings class.
    QByteArray bytes;
    QString problem;
    int fd = SafeFiles::Open(path, &problem);
    if (fd >= 0)
    {
        std::string content;
        const MP::SFileCheck read = MP::ReadDescriptor(fd, static_cast<uint64_t>(kMaxBytes), &content);
        if (read.Ok())
        {
            bytes = QByteArray(content.data(), static_cast<qsizetype>(content.size()));
            m_bRead = true;
            m_bExists = true;
            m_Saved = bytes;
        }
        else
        {
            problem = SafeFiles::Reason(read);
            ::close(fd);
            fd = -1;
        }
    }
    if (!problem.isEmpty())
    {
        m_bUnreadable = true;
        m_strProblem = problem;
        SafeFiles::Report(SafeFiles::NotReadMessage(path, problem));
    }
    // The settings class works on a private copy of what was read.
    m_pCopy = SettingsCopy(bytes);
    if (m_pCopy)
    {
        m_pSettings = std::make_unique<QSettings>(m_pCopy->fileName(), QSettings::IniFormat);
        m_bHasValues = true;
    }
    else
    {
        // Without a copy the values live in memory only and nothing is written.
        m_pSettings = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
        // A missing file has no values to miss; one that could not be read says so itself.
        m_bHasValues = !m_bRead;
        if (fd >= 0)
        {
            // No folder takes a copy: the values are taken from the very file that was read, through
            // its descriptor (a regular file, no waiting), and the reading settings object goes
            // before anything could be written through it.
            const QString direct = QStringLiteral("/proc/self/fd/%1").arg(fd);
            QFile probe(direct);
            if (probe.open(QIODevice::ReadOnly))
            {
                probe.close();
                const QSettings file(direct, QSettings::IniFormat);
                const QStringList keys = file.allKeys();
                if (file.status() == QSettings::NoError)
                {
                    for (const QString& key : keys)
                        m_pSettings->setValue(key, file.value(key));
                    m_bHasValues = true;
                }
            }
        }
        if (!m_bHasValues)
        {
            m_strProblem = QCoreApplication::translate("SafeFiles", "die Einstellungen können nicht zwischengespeichert werden");
            SafeFiles::Report(SafeFiles::NotReadMessage(path, m_strProblem));
        }
    }
    if (fd >= 0)
        ::close(fd);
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
