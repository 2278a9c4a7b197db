// Reading an INI file the program wrote. QSettings keeps, per process and per path, what it last read
// and reads the file again only when its size or modification time changed; the program replaces its
// files through a rename (and started programs from another process), so a file rewritten at the same
// size within the file system's timestamp step would read as the old one. These read a copy under a
// name of its own instead, which QSettings has never seen.
#pragma once

#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// A read-only QSettings on a copy of the file as it is now; a missing file reads as empty, as it does
// through QSettings.
class CFreshIni
{
public:
    explicit CFreshIni(const QString& file)
    {
        const QString copy = m_dir.filePath(QStringLiteral("read.ini"));
        if (m_dir.isValid())
            QFile::copy(file, copy);
        m_pSettings = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }
    CFreshIni(const CFreshIni&) = delete;
    CFreshIni& operator=(const CFreshIni&) = delete;

    QSettings* operator->() { return m_pSettings.get(); }
    const QSettings* operator->() const { return m_pSettings.get(); }
    QSettings& operator*() { return *m_pSettings; }
    const QSettings& operator*() const { return *m_pSettings; }

private:
    QTemporaryDir m_dir; // outlives the settings, which may look at the copy once more as they go
    std::unique_ptr<QSettings> m_pSettings;
};

inline QVariant FreshIniValue(const QString& file, const QString& key, const QVariant& fallback = QVariant())
{
    return CFreshIni(file)->value(key, fallback);
}

inline QStringList FreshIniKeys(const QString& file)
{
    return CFreshIni(file)->allKeys();
}
