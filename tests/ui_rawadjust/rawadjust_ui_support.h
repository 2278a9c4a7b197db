// Shared pieces of the RAW adjustment control tests: the description tables (the registry fills once
// per process), a home folder of the test's own and a place for the pictures the tests grab.
#pragma once

#include <QCoreApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "host/CAppPaths.h"
#include "exposure/CRawModuleValueContainer.h"

namespace RawAdjustUiTest
{
inline const CRawModuleValueContainer& Tables()
{
    static CRawModuleValueContainer* container = new CRawModuleValueContainer(qApp);
    return *container;
}

inline const SRawModuleSliderDesc& SliderOf(SRawModuleData::EValueFloat e)
{
    const CRawModuleValueContainer& t = Tables();
    for (int i = 0; i < t.m_sSliders.GetNum(); ++i)
        if (t.m_sSliders.Get(i).eValue == e)
            return t.m_sSliders.Get(i);
    return t.m_sSliders.Get(-1);
}

class CHomeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_strPreviousHome = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(m_home.path());
        Tables();
        // The program's icon theme, as the main window sets it.
        if (!QIcon::themeSearchPaths().contains(QStringLiteral(":/icons")))
            QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral(":/icons"));
        QIcon::setThemeName(QStringLiteral("silk"));
    }
    void TearDown() override { CAppPaths::SetHomeFolder(m_strPreviousHome); }
    QString ProfileDir() const { return m_home.path() + QStringLiteral("/Halvero Series/Camera Profiles/"); }
    static bool Grab(QWidget* w, const char* name)
    {
        return w->grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                              QLatin1String(name));
    }
    QTemporaryDir m_home;
    QString m_strPreviousHome;
};
} // namespace RawAdjustUiTest
