#include "CAppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace
{
QMutex g_mutex;
QString g_sHome;
QString g_sInstallation;
} // namespace

QString CAppPaths::HomeFolder()
{
    QMutexLocker lock(&g_mutex);
    return g_sHome.isEmpty() ? QDir::homePath() : g_sHome;
}

QString CAppPaths::UserDataFolder()
{
    return HomeFolder() + QStringLiteral("/Lumivex Halvero Pro");
}

QString CAppPaths::FamilyFolder()
{
    return HomeFolder() + QStringLiteral("/Halvero Series");
}

QString CAppPaths::ProgramFolder()
{
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::applicationDirPath();
}

QString CAppPaths::InstallationFolder()
{
    {
        QMutexLocker lock(&g_mutex);
        if (!g_sInstallation.isEmpty())
            return g_sInstallation;
    }
    const QString program = ProgramFolder();
    const int cut = program.lastIndexOf(QLatin1Char('/'));
    return cut > 0 ? program.left(cut) : program;
}

void CAppPaths::SetHomeFolder(const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    g_sHome = folder;
}

void CAppPaths::SetInstallationFolder(const QString& folder)
{
    QMutexLocker lock(&g_mutex);
    g_sInstallation = folder;
}

bool CAppPaths::MakeUserDataFolder()
{
    return QDir().mkpath(UserDataFolder());
}
