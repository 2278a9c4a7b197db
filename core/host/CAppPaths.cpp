/*
 * Derives the program's folders from two roots, home and installation, each of which an override
 * kept under one mutex can replace. Paths are put together anew on each call, so a new override
 * takes effect with the next one. The private-folder check and the plug-in's folder come from
 * HalveroImport, with the real user id passed in.
 */
#include "host/CAppPaths.h"

#include "plugin/HalveroImportFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <string>

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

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
        // The lock covers only the override; the fallback below works on local values.
        QMutexLocker lock(&g_mutex);
        if (!g_sInstallation.isEmpty())
            return g_sInstallation;
    }
    const QString program = ProgramFolder();
    // "/opt/app/bin" gives "/opt/app". A cut at 0 ("/bin") or -1 (an empty program folder) leaves
    // the text whole.
    const int cut = program.lastIndexOf(QLatin1Char('/'));
    return cut > 0 ? program.left(cut) : program;
}

QString CAppPaths::FactoryPresetFolder()
{
    return InstallationFolder() + QStringLiteral("/settings/");
}

QString CAppPaths::FactoryPresetFilter()
{
    return QStringLiteral("lumivexpp_v%1_*.ini").arg(3);
}

QStringList CAppPaths::FactoryPresetFiles()
{
    return QDir(FactoryPresetFolder()).entryList(QStringList() << FactoryPresetFilter(), QDir::Files, QDir::Name);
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
    // mkpath also makes missing parents and reports true for a folder that already exists.
    return QDir().mkpath(UserDataFolder());
}

bool CAppPaths::IsPrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return HalveroImport::IsPrivateFolder(std::string(name.constData(), static_cast<size_t>(name.size())), ::getuid());
}

bool CAppPaths::MakePrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // EEXIST is reported for a file or a link as well, so it only leads on to the check below,
    // which decides. The umask can only take bits away from 0700, so a new folder never opens to
    // others.
    if (name.isEmpty() || (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST))
        return false;
    return IsPrivateFolder(path);
}

QString CAppPaths::PluginImportFolder()
{
    // The plug-in's own rule, so both sides always name the same folder.
    const std::string folder = HalveroImport::ImportFolderPath(::getuid());
    return QFile::decodeName(QByteArray(folder.data(), static_cast<int>(folder.size())));
}

QString CAppPaths::ExportFolder()
{
    return QDir::tempPath() + QStringLiteral("/LumivexHalveroExport-") + QString::number(::getuid()) +
           QLatin1Char('/');
}
