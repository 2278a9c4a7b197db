// Shared pieces of the options-window tests: a fresh home (with its per-user folder) and installation
// folder per test, the window built without a main window, every notice answered and recorded.
#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "fresh_ini.h"
#include "host/CAppPaths.h"
#include "services/CDialogAnswerer.h"
#include "host/COptions.h"
#include "windows/options/HDROptionsWindow.h"
#include "MP_calc.h"

// Base of the options-window tests. SetUp() points home and installation at temporary folders
// before a window can read or write them, and TearDown() puts the process-wide state back so that
// no test sees another's values.
class OptionsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_install.isValid());
        // The home folder has to be set before MakeUserDataFolder(), which would otherwise work in
        // the previous home.
        CAppPaths::SetHomeFolder(m_home.path());
        m_sPreviousInstall = CAppPaths::InstallationFolder();
        CAppPaths::SetInstallationFolder(m_install.path());
        ASSERT_TRUE(CAppPaths::MakeUserDataFolder());
        COptions::getInstance()->m_sLocale = QStringLiteral("en_GB");
        // Mode 1 keeps calculation on the processor, so OpenCL counts as unavailable unless a test
        // sets 0 before Build().
        MP_UI_SetCalcForceMode(1);
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                // The handler writes into this fixture, so it must be removed in TearDown() before
                // the object goes away.
                m_notices << box->text();
                return 0;
            });
    }
    void TearDown() override
    {
        // The window goes first, while the options, the answerers and the folders it may use are
        // still in place.
        m_window.reset();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CDialogAnswerer::SetFileAnswerer(nullptr);
        COptions::destroy();
        MP_UI_SetCalcForceMode(1);
        CAppPaths::SetHomeFolder(QString());
        CAppPaths::SetInstallationFolder(m_sPreviousInstall);
    }

    HDROptionsWindow* Build()
    {
        // The new window is constructed before the assignment deletes the old one. Tests that
        // build more than once call m_window.reset() first, so that two never exist together.
        m_window = std::make_unique<HDROptionsWindow>(nullptr);
        return m_window.get();
    }

    static QString IniPath() { return HDROptionsWindow::OptionsFilePath(); }

    // Writes "options.ini" as the text given, replacing what was there.
    static void WriteIniText(const QByteArray& text)
    {
        QFile file(IniPath());
        // A failed assertion leaves only this helper, not the calling test. The file is closed,
        // and its text flushed, when the local object ends.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    static QVariant Stored(const char* key) { return FreshIniValue(IniPath(), QLatin1String(key)); }
    static QStringList StoredKeys() { return FreshIniKeys(IniPath()); }

    // Copies compiled fixture translations into the installation folder.
    void InstallTranslations(const QStringList& locales)
    {
        ASSERT_TRUE(QDir().mkpath(m_install.path() + QStringLiteral("/translations")));
        for (const QString& locale : locales)
        {
            const QString name = QStringLiteral("hdrhalvero_") + locale + QStringLiteral(".qm");
            // QFile::copy() does not overwrite, so a test that installs twice has to clear the
            // folder in between.
            ASSERT_TRUE(QFile::copy(QStringLiteral(HALVERO_TEST_QM_DIR "/") + name,
                                    m_install.path() + QStringLiteral("/translations/") + name));
        }
    }

    QTemporaryDir m_home;
    QTemporaryDir m_install;
    QString m_sPreviousInstall;
    // Declared after the temporary folders, and so destroyed before them, should TearDown() not
    // have released it.
    std::unique_ptr<HDROptionsWindow> m_window;
    QStringList m_notices;
};
