// A settings file (INI through Qt's settings class) that is read and written only through the file
// helpers (settings/SafeFiles.h): Qt's settings class never opens the file itself. Its bytes are read
// by the one reader (a FIFO, a device, a folder or a file over the limit is not read, with a message)
// into a private copy that the settings class works on; a save hands the copy's bytes to the one
// writer, which replaces the file whole or refuses a target that is no regular file or a link out of
// its folder (with a message), leaving it as it is. The file's format is Qt's own, as before.
// When no folder takes the copy (a full or unwritable runtime folder), the values are read from the
// checked file itself and nothing is saved; a file whose values could not be had at all says so
// (HasValues()) instead of reading as empty.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <memory>

class QTemporaryFile;

class CSettingsFile
{
public:
    // The largest settings file read.
    static constexpr qint64 kMaxBytes = qint64(32) << 20;

    enum EAccess
    {
        eRead,     // never written
        eReadWrite // changes are written by Save() and on destruction
    };
    explicit CSettingsFile(const QString& path, EAccess access = eReadWrite);
    ~CSettingsFile();
    CSettingsFile(const CSettingsFile&) = delete;
    CSettingsFile& operator=(const CSettingsFile&) = delete;

    QSettings& Settings() { return *m_pSettings; }
    QSettings* operator->() { return m_pSettings.get(); }
    QSettings& operator*() { return *m_pSettings; }

    // Writes what changed since the file was read or last saved (nothing when nothing changed). False
    // when the file could not be written or is refused, and for a file that stands but could not be
    // read (it is not replaced by the few values set here); Problem() says why (reported once).
    bool Save();

    const QString& Path() const { return m_strPath; }
    // Whether the file existed and was read.
    bool WasRead() const { return m_bRead; }
    // False only when the file was read but its values could not be handed to the settings class (no
    // copy could be made, nor could the file be read directly): the values then read as empty, which
    // says nothing about the file.
    bool HasValues() const { return m_bHasValues; }
    // Why the file was not read or not written; empty when it was (or is missing).
    const QString& Problem() const { return m_strProblem; }

private:
    QString m_strPath;
    EAccess m_eAccess;
    QByteArray m_Saved; // the bytes the file holds as far as this object knows
    bool m_bRead = false;
    bool m_bExists = false;
    bool m_bUnreadable = false; // a file stands there that could not be read
    bool m_bHasValues = false;
    QString m_strProblem;
    std::unique_ptr<QTemporaryFile> m_pCopy;
    std::unique_ptr<QSettings> m_pSettings;
};
