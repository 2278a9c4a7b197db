// The program's icon theme for window tests, and the folder a test program saves its windows'
// pictures in (beside the test binary, one folder per group).
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace window_grab_support
{
inline void UseProgramIcons()
{
    if (!QIcon::themeSearchPaths().contains(QStringLiteral(":/icons")))
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral(":/icons"));
    QIcon::setThemeName(QStringLiteral("silk"));
}

// A member placed before the windows of a fixture: the theme is set before they fetch their icons.
struct CProgramIcons
{
    CProgramIcons() { UseProgramIcons(); }
};

// Saves the widget's picture as <folder>/<name>.png under the test binary's folder.
inline void GrabInto(const QString& folder, QWidget* w, const QString& name)
{
    QCoreApplication::processEvents();
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + folder;
    QDir().mkpath(path);
    EXPECT_TRUE(w->grab().save(path + QLatin1Char('/') + name + QStringLiteral(".png")));
}
} // namespace window_grab_support
