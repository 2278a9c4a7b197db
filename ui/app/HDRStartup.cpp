#include "app/HDRStartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QUrl>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <iostream>
#include <unistd.h>

#include "host/CAppPaths.h"
#include "host/CEngineModes.h"
#include "exposure/CImageLoader.h"
#include "services/CUrlOpener.h"
#include "services/HDRVersion.h"
#include "settings/CSettingsFile.h"
#include "settings/SafeFiles.h"
#include "settings/SettingsFiles.h"
#include "settings/ShownNames.h"
#include "MP_calc.h"
#include "runtime/MP_files.h"
#include "opencl/openclmanager.h"

const char* const kTestCpuAsGpuVariable = "HALVERO_TEST_CPU_AS_GPU";
const char* const kTestNoProbeVariable = "HALVERO_TEST_NO_PROBE";

namespace
{
// The console's descriptor while standard output goes into the log; -1 otherwise.
int g_iConsoleFd = -1;

const char* const kSeparatorLine = "_____________________________________________________________";

void FlushStreams()
{
    std::cout.flush();
    std::fflush(stdout);
}

void WriteToConsole(const QByteArray& bytes)
{
    const int fd = g_iConsoleFd >= 0 ? g_iConsoleFd : STDOUT_FILENO;
    if (fd == STDOUT_FILENO)
        std::fflush(stdout);
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0)
    {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n <= 0)
            break;
        data += n;
        left -= n;
    }
}
} // namespace

void PrintLine(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void StartLogging()
{
    FlushStreams();
    if (g_iConsoleFd < 0)
        g_iConsoleFd = ::dup(STDOUT_FILENO);
    const QString logPath = CAppPaths::UserDataFolder() + QStringLiteral("/startup.log");
    // The log is written as the one writer writes: never through a link out of its folder, never into a
    // FIFO (which would hold the start) or a device.
    std::string target;
    const MP::SFileCheck check = MP::ResolveWriteTarget(SafeFiles::Name(logPath).constData(), &target);
    int fd = -1;
    if (check.Ok())
    {
        fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)))
        {
            ::close(fd);
            fd = -1;
        }
        if (fd >= 0)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    else if (check.eResult != MP::EFileCheck::Failed)
        SafeFiles::Report(SafeFiles::NotWrittenMessage(logPath, SafeFiles::Reason(check)));
    // Without a log this start's lines stay on the console.
    if (fd >= 0)
    {
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
}

void StopLogging()
{
    FlushStreams();
    std::cout.clear();
    if (g_iConsoleFd >= 0)
    {
        ::dup2(g_iConsoleFd, STDOUT_FILENO);
        ::close(g_iConsoleFd);
        g_iConsoleFd = -1;
    }
}

namespace
{
QStringList g_settingsLog;
// Directories in the place of a settings file that the guard named already: the writer does not
// name them again.
QStringList g_guardedDirectories;

void SettingsProblem(const QString& line)
{
    g_settingsLog << line;
    SettingsFiles::AddStartupProblem(line);
}

// A file of the program's own that does not read as its keys: binary or UTF-16 data, text the
// settings class cannot parse, or any expected key missing.
bool IsDamagedIni(const QString& path, const QStringList& keys)
{
    if (!QFile::exists(path))
        return false;
    QByteArray bytes;
    if (!SafeFiles::Read(path, qint64(1) << 20, &bytes))
        return true;
    if (bytes.contains('\0'))
        return true;
    CSettingsFile file(path, CSettingsFile::eRead);
    // Values that could not be had say nothing about the file.
    if (!file.HasValues())
        return false;
    const QSettings& settings = *file;
    if (settings.status() != QSettings::NoError)
        return true;
    for (const QString& key : keys)
        if (!settings.contains(key))
            return true;
    return false;
}

// Writes one of the program's own ini files with write(settings): a damaged file is copied to
// ".bad" first, a FIFO or device in its place was set aside by the guard, a directory is reported.
template <typename Writer>
void RewriteOwnIni(const QString& path, const QStringList& keys, Writer write)
{
    // What was set aside is told together with whether the new file could then be written.
    QString setAside, setAsideFailed;
    const QString refusal = SettingsFiles::Refusal(path);
    if (!refusal.isEmpty())
    {
        // A directory is the user's: it stays, and the file cannot be written.
        const bool directory = QFileInfo(path).isDir();
        const QString bad = directory ? QString() : SettingsFiles::SetAside(path);
        if (bad.isEmpty())
        {
            if (directory && g_guardedDirectories.contains(path))
                return;
            SettingsProblem(QCoreApplication::translate("HDRStartup", "%1 kann nicht geschrieben werden: %2")
                                .arg(ShownNames::Path(path), refusal));
            return;
        }
        setAside = QCoreApplication::translate("HDRStartup", "%1 war %2; beiseitegelegt als %3 und neu geschrieben")
                       .arg(ShownNames::Path(path), refusal, ShownNames::Path(bad));
        setAsideFailed = QCoreApplication::translate("HDRStartup", "%1 war %2; beiseitegelegt als %3; eine neue Datei kann nicht geschrieben werden")
                             .arg(ShownNames::Path(path), refusal, ShownNames::Path(bad));
    }
    else if (const QString writeRefusal = SafeFiles::WriteRefusal(path); !writeRefusal.isEmpty())
    {
        // A link out of the folder: what it leads to is not the program's to write.
        SettingsProblem(QCoreApplication::translate("HDRStartup", "%1 kann nicht geschrieben werden: %2")
                            .arg(ShownNames::Path(path), writeRefusal));
        return;
    }
    else if (IsDamagedIni(path, keys))
    {
        const QString bad = SettingsFiles::KeepCopy(path);
        if (bad.isEmpty())
        {
            // Without a copy the user's file stays as it is.
            SettingsProblem(QCoreApplication::translate("HDRStartup", "%1 ist beschädigt und konnte nicht gesichert werden")
                                .arg(ShownNames::Path(path)));
            return;
        }
        QFile::remove(path);
        setAside = QCoreApplication::translate("HDRStartup", "%1 war beschädigt; als %2 aufbewahrt und neu geschrieben")
                       .arg(ShownNames::Path(path), ShownNames::Path(bad));
        setAsideFailed = QCoreApplication::translate("HDRStartup", "%1 war beschädigt; als %2 aufbewahrt; eine neue Datei kann nicht geschrieben werden")
                             .arg(ShownNames::Path(path), ShownNames::Path(bad));
    }
    CSettingsFile file(path);
    write(*file);
    const bool saved = file.Save();
    if (!setAside.isEmpty())
        SettingsProblem(saved ? setAside : setAsideFailed);
    else if (!saved)
        SettingsProblem(QCoreApplication::translate("HDRStartup", "%1 kann nicht geschrieben werden")
                            .arg(ShownNames::Path(path)));
}

QString VersionIniPath()
{
    return CAppPaths::FamilyFolder() + QStringLiteral("/Lumivex Halvero Pro.ini");
}
} // namespace

void GuardSettingsFiles()
{
    const QString user = CAppPaths::UserDataFolder() + QLatin1Char('/');
    QStringList paths{VersionIniPath()};
    for (const char* name : {"options.ini", "window.ini", "plugin.ini", "language.ini", "rawdev.ini",
                             "collapsibles.ini", "oem.ini"})
        paths << user + QLatin1String(name);
    for (const QString& path : paths)
        if (QFileInfo(path).isDir())
            g_guardedDirectories << path;
    for (const QString& line : SettingsFiles::Guard(paths))
        SettingsProblem(line);
}

void LogSettingsProblems()
{
    for (const QString& line : g_settingsLog)
        PrintLine(QStringLiteral("Settings: ") + line);
    g_settingsLog.clear();
}

void WriteVersionIni()
{
    QDir().mkpath(CAppPaths::FamilyFolder());
    const QStringList keys{QStringLiteral("Path"), QStringLiteral("Application"), QStringLiteral("Version_Family"),
                           QStringLiteral("Version_Build")};
    RewriteOwnIni(VersionIniPath(), keys, [](QSettings& settings) {
        settings.setValue(QStringLiteral("Path"), CAppPaths::ProgramFolder());
        const QString executable = QCoreApplication::applicationFilePath();
        settings.setValue(QStringLiteral("Display_Name"), QFileInfo(executable).fileName());
        settings.setValue(QStringLiteral("Application"), executable);
        settings.setValue(QStringLiteral("Version_Family"), kVersionFamily);
        settings.setValue(QStringLiteral("Version_Version"), kVersionNumber);
        settings.setValue(QStringLiteral("Version_Major"), kVersionMajor);
        settings.setValue(QStringLiteral("Version_Minor"), kVersionMinor);
        settings.setValue(QStringLiteral("Version_Build"), kVersionBuild);
    });
}

void WritePluginIni()
{
    CAppPaths::MakeUserDataFolder();
    const QStringList keys{QStringLiteral("ApplicationPath"), QStringLiteral("MaxImages")};
    RewriteOwnIni(CAppPaths::UserDataFolder() + QStringLiteral("/plugin.ini"), keys, [](QSettings& settings) {
        settings.setValue(QStringLiteral("ApplicationPath"), CAppPaths::ProgramFolder());
        settings.setValue(QStringLiteral("MaxImages"), 33);
    });
}

QString WriteInstallerLanguage(const QString& languageSwitch)
{
    QString locale;
    if (languageSwitch == QLatin1String("-Lang_DE"))
        locale = QStringLiteral("de_DE");
    else if (languageSwitch == QLatin1String("-Lang_EN"))
        locale = QStringLiteral("en_GB");
    else if (languageSwitch == QLatin1String("-Lang_FR"))
        locale = QStringLiteral("fr_FR");
    if (!locale.isEmpty())
    {
        CAppPaths::MakeUserDataFolder();
        CSettingsFile file(CAppPaths::UserDataFolder() + QStringLiteral("/language.ini"));
        file->setValue(QStringLiteral("locale"), locale);
        file.Save();
    }
    return locale;
}

void DLL_CALLCONV FreeImageErrorHandler(FREE_IMAGE_FORMAT fif, const char* message)
{
    QByteArray text = "\n*** ";
    if (fif != FIF_UNKNOWN)
    {
        const char* format = FreeImage_GetFormatFromFIF(fif);
        text += QByteArray(format ? format : "") + " Format\n";
    }
    text += QByteArray(message ? message : "") + "\n ***\n";
    WriteToConsole(text);
    NoteDecoderMessage(fif, message);
}

void InstallFreeImageErrorHandler()
{
    InstallFreeImageMessageHandler(FreeImageErrorHandler);
}

bool OpenStartPage()
{
    const QString linkIni = CAppPaths::InstallationFolder() + QStringLiteral("/settings/link_lumivex.ini");
    if (!QFile::exists(linkIni))
        return false;
    const QString page =
        CSettingsFile(linkIni, CSettingsFile::eRead)->value(QStringLiteral("openbrowserpage")).toString();
    if (page.isEmpty())
        return false;
    const QString oemIni = CAppPaths::UserDataFolder() + QStringLiteral("/oem.ini");
    bool open = true;
    if (QFile::exists(oemIni))
    {
        CSettingsFile file(oemIni);
        QSettings& settings = *file;
        bool ok = false;
        uint loaded = settings.value(QStringLiteral("loaded")).toUInt(&ok);
        if (!ok)
            loaded = 0;
        ++loaded;
        settings.setValue(QStringLiteral("loaded"), loaded);
        file.Save();
        open = loaded <= 2;
    }
    else
    {
        CSettingsFile file(oemIni);
        file->setValue(QStringLiteral("loaded"), 1u);
    }
    if (open)
        CUrlOpener::Open(QUrl(page));
    return open;
}

QString BuildStartMessage(const QStringList& arguments, const QString& currentFolder)
{
    bool rawDevelopment = false;
    QStringList paths;
    const QDir base(currentFolder);
    for (const QString& argument : arguments)
    {
        if (argument == QLatin1String("-rawdevelopment"))
        {
            rawDevelopment = true;
            continue;
        }
        if (argument.isEmpty())
            continue;
        paths.append(QDir::isAbsolutePath(argument) ? QDir::cleanPath(argument)
                                                    : QDir::cleanPath(base.absoluteFilePath(argument)));
    }
    QString message = rawDevelopment ? QStringLiteral("-rawdevelopment ") : QString();
    message += paths.join(QChar(0));
    return message;
}

QString PrintableMessage(const QString& message)
{
    return QString(message).replace(QChar(0), QLatin1Char(' '));
}

QString SystemLine()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (x64 Client)");
}

int ChooseCalculationMethod(const QString& probeProgram, int timeoutMs)
{
    PrintLine(QLatin1String(kSeparatorLine));
    PrintLine(QStringLiteral("Checking availability of calculation methods"));
    EngineModes::StartOnCpu();
    std::printf("CPU -> possible maximum picture size: %g Megapixel\n", MP_UI_GetMegapixelMaxMemAllocSize(1));
    std::fflush(stdout);

    const bool cpuAsGpu = qgetenv(kTestCpuAsGpuVariable) == "1";
    OpenCLManager::setGpuDeviceType(cpuAsGpu ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU);

    int flag = 0;
    // The probe runs apart, so that a driver that hangs or crashes on the first context only costs
    // the probe.
    int probeCode = -1;
    // Tests of a started editor that don't concern OpenCL leave the probe out (under the sanitizers it
    // costs seconds of processor time, most of it loading the OpenCL platforms): its answer is taken
    // as "no GPU".
    if (qgetenv(kTestNoProbeVariable) == "1")
        probeCode = 1;
    else
    {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.setStandardOutputFile(QProcess::nullDevice());
        probe.start(probeProgram, QStringList());
        if (probe.waitForStarted(timeoutMs))
        {
            if (!probe.waitForFinished(timeoutMs))
            {
                probe.kill();
                probe.waitForFinished(2000);
            }
            else if (probe.exitStatus() == QProcess::NormalExit)
                probeCode = probe.exitCode();
        }
    }
    std::printf("halvero-clcheck = %d\n", probeCode);
    std::fflush(stdout);
    if (probeCode != 0)
        flag = -1;
    else if (!OpenCLManager::LoadOpenCL_DLL())
        flag = -1;
    else
    {
        OpenCLManager* manager = OpenCLManager::getInstance();
        const int error = manager->setMaxMemAllocSize(3);
        std::printf("g_OpenCLManager.setMaxMemAllocSize finished, error: %d\n", error);
        std::fflush(stdout);
        if (error != 0)
            flag = -1;
        else
        {
            PrintLine(QStringLiteral("call MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU)"));
            // The GPU's picture size does not depend on the CPU device's budget the call also clears.
            EngineModes::UseOpenCLGpu();
            std::printf("OpenCL GPU -> possible maximum picture size: %g Megapixel\n",
                        MP_UI_GetMegapixelMaxMemAllocSize(3));
            std::fflush(stdout);
            PrintLine(QStringLiteral("call MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU,0.0)"));
            PrintLine(QStringLiteral("call g_OpenCLManager.init(MP_CALCMODE_OPENCL_GPU)"));
            if (manager->init(3) != 0)
                flag = -1;
        }
    }
    std::printf("siErrorFlag: %d\n", flag);
    std::fflush(stdout);
    if (flag != 0)
    {
        PrintLine(QStringLiteral("OpenCL init failed"));
        PrintLine(QStringLiteral("call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)"));
        EngineModes::FallBackToCpu();
    }
    else
    {
        PrintLine(QStringLiteral("OpenCL init successful"));
        PrintLine(QStringLiteral("call MP_UI_SetCalcForceMode(MP_CALCMODE_NONE)"));
        EngineModes::AllowOpenCL();
    }
    PrintLine(QLatin1String(kSeparatorLine));
    PrintLine(QStringLiteral("OpenCL initialisation finished"));
    return flag;
}

void PrepareKernelSpeeds()
{
    // Called once the GPU is set up: the stored per-kernel speed table is loaded, or measured and
    // stored (first start and every 20th), then the pixels per kernel pack are set.
    OpenCLManager::getInstance()->setUpKernelSpeeds(0);
}
