// Shared pieces of the information windows' tests: a home folder of each test's own, the folder the
// tests leave their pictures in, and a clock the tests move by hand.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "host/CAppPaths.h"
#include "services/CUrlOpener.h"
#include "kit/CKitClock.h"

class InfoHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previousHome = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(m_home.path());
        ASSERT_TRUE(CAppPaths::MakeUserDataFolder());
    }
    void TearDown() override
    {
        CUrlOpener::SetOpener(nullptr);
        GUI::CKitClock::SetSource({});
        CAppPaths::SetHomeFolder(m_previousHome);
    }

    QString UserFolder() const { return CAppPaths::UserDataFolder() + QLatin1Char('/'); }

    QTemporaryDir m_home;
    QString m_previousHome;
};

// Where the tests leave their pictures to be looked at.
inline QString InfoGrabFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_info-grabs");
    QDir().mkpath(folder);
    return folder;
}
