#include "HDRMainWindow.h"

#include <cstdio>

#include "CAppPaths.h"
#include "CEditorHostServices.h"

HDRMainWindow* g_pHDRMainWindow = nullptr;

namespace
{
const QString kRawDevelopmentPrefix = QStringLiteral("-rawdevelopment ");
}

HDRMainWindow::HDRMainWindow(int openCLStatus, const QString& message, const QString& operatingSystem)
{
    Q_UNUSED(openCLStatus);
    g_pHDRMainWindow = this;
    m_pHostServices = std::make_unique<CEditorHostServices>();
    SetHostServices(m_pHostServices.get());
    m_sHomePath = CAppPaths::HomeFolder();
    m_sUserDataPath = CAppPaths::UserDataFolder() + QLatin1Char('/');
    m_sOsText = operatingSystem;
    setObjectName(QStringLiteral("HDRMainWindow"));
    setWindowTitle(QStringLiteral("Lumivex Halvero"));
    resize(1024, 700);
    InterpretReceivedMessage(message);
}

HDRMainWindow::~HDRMainWindow()
{
    SetHostServices(nullptr);
    if (g_pHDRMainWindow == this)
        g_pHDRMainWindow = nullptr;
}

QStringList HDRMainWindow::SplitMessage(const QString& message, bool* rawDevelopment)
{
    QString rest = message;
    const bool raw = rest.contains(kRawDevelopmentPrefix);
    rest.remove(kRawDevelopmentPrefix);
    if (rawDevelopment)
        *rawDevelopment = raw;
    if (rest.isEmpty())
        return QStringList();
    return rest.split(QChar(0), Qt::SkipEmptyParts);
}

void HDRMainWindow::InterpretReceivedMessage(const QString& message)
{
    m_listInterpretedMessages.append(message);
    bool raw = false;
    const QStringList paths = SplitMessage(message, &raw);
    for (const QString& path : paths)
        std::printf("InterpretReceivedMessage%s: %s\n", raw ? " (rawdevelopment)" : "",
                    path.toUtf8().constData());
    std::fflush(stdout);
}

bool HDRMainWindow::SaveProjectFromFilePath(const QString& path)
{
    m_listSaveRequests.append(path);
    return false;
}

void HDRMainWindow::receiveMessage(const QString& message)
{
    std::printf("Message received: %s\n",
                QString(message).replace(QChar(0), QLatin1Char(' ')).toUtf8().constData());
    std::fflush(stdout);
    InterpretReceivedMessage(message);
}
