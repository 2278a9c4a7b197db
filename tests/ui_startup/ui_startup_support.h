// A fresh home and installation folder per test, pointed at by the program's paths helper.
#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "fresh_ini.h"
#include "host/CAppPaths.h"
#include "presets_support.h"

// googletest builds a new fixture for each test, so both folders start empty and are removed with
// it. The program's paths are shared state, though, and have to be put back in TearDown.
class FreshFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_install.isValid());
        CAppPaths::SetHomeFolder(m_home.path());
        // Must be read before the next line replaces it; TearDown restores this value, while the
        // home folder is simply set back to an empty string.
        m_sPreviousInstall = CAppPaths::InstallationFolder();
        CAppPaths::SetInstallationFolder(m_install.path());
        // The main window needs a factory preset.
        WriteTestFactoryPreset(m_install.path());
    }
    void TearDown() override
    {
        CAppPaths::SetHomeFolder(QString());
        CAppPaths::SetInstallationFolder(m_sPreviousInstall);
    }

    QString UserFile(const QString& name) const
    {
        return CAppPaths::UserDataFolder() + QLatin1Char('/') + name;
    }
    QString InstallPath(const QString& name) const { return m_install.path() + QLatin1Char('/') + name; }
    QVariant IniValue(const QString& file, const QString& key) const { return FreshIniValue(file, key); }
    void WriteIni(const QString& file, const QString& key, const QVariant& value) const
    {
        // Lets a test write an ini before the program has created its folder.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(key, value);
        // Writes to disk at once, so code that opens the file separately sees the value.
        settings.sync();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_install;
    QString m_sPreviousInstall;
};
