/*
 * Works out where the program keeps its files and checks that folders are private to the user.
 * Home and installation folder each have an override behind one mutex; while it is empty the real
 * folder is used, and the user data and family folders follow the home folder. The temporary
 * folders for import and export don't depend on these overrides.
 */
#include "CAppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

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
        // The inner block releases the lock before the program folder is looked up.
        QMutexLocker lock(&g_mutex);
        if (!g_sInstallation.isEmpty())
            return g_sInstallation;
    }
    const QString program = ProgramFolder();
    // "/opt/halvero/bin" gives "/opt/halvero"; "/bin" has its slash at 0 and stays whole, as does
    // an empty text.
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

bool CAppPaths::IsPrivateFolder(const QString& path)
{
    // lstat looks at the entry itself, so a symbolic link fails the folder test even when it leads
    // to a private folder.
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (name.isEmpty() || ::lstat(name.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool CAppPaths::MakePrivateFolder(const QString& path)
{
    // An existing entry is no error here; the closing check decides whether it is a folder of this
    // user with no rights for others.
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST))
        return false;
    return IsPrivateFolder(path);
}

QString CAppPaths::PluginImportFolder()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return runtime + QStringLiteral("/lumivexhalveroimport");
    return QDir::tempPath() + QStringLiteral("/lumivexhalveroimport-") + QString::number(::getuid());
}

QString CAppPaths::ExportFolder()
{
    return QDir::tempPath() + QStringLiteral("/LumivexHalveroExport-") + QString::number(::getuid()) +
           QLatin1Char('/');
}
