/*
 * Builds the main window from the stored theme and turns start messages into paths, which it
 * prints. The constructor publishes the window and its host services first, fills the theme fields
 * that setStyleSheetFromCSS reads, and interprets the start message last. receiveMessage sends a
 * later message through the same InterpretReceivedMessage, which splits it with SplitMessage. The
 * destructor withdraws the services and the global pointer again.
 */
#include "HDRMainWindow.h"

#include <cstdio>

#include "CAppPaths.h"
#include "CEditorHostServices.h"
#include "HDRTheme.h"
#include "HDRThemeSettings.h"

#include <QFile>
#include <QIcon>
#include <QTextStream>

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
    const Theme::SThemeState theme = ThemeSettings::ThemeFromFolderSettings();
    m_iStyleCode = theme.iStyleCode;
    m_iStyleColor = theme.iStyleColor;
    m_bStyleBorder = theme.bStyleBorder;
    m_iStyleFontSize = theme.iStyleFontSize;
    // Comes after the four theme fields: the style codes would otherwise be resolved with the
    // header's defaults.
    setStyleSheetFromCSS();
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral(":/icons"));
    QIcon::setThemeName(QStringLiteral("silk"));
    setObjectName(QStringLiteral("HDRMainWindow"));
    setWindowTitle(QStringLiteral("Lumivex Halvero"));
    resize(1024, 700);
    // While the constructor runs, this virtual call reaches this class's version even if a derived
    // window overrides it.
    InterpretReceivedMessage(message);
}

HDRMainWindow::~HDRMainWindow()
{
    // Has to happen in the body: m_pHostServices frees the object once the body ends, and the
    // installed plain pointer would then dangle.
    SetHostServices(nullptr);
    // If a window created later has taken the pointer over, it is left alone.
    if (g_pHDRMainWindow == this)
        g_pHDRMainWindow = nullptr;
}

// For example "-rawdevelopment /a.hdr", NUL, "/b.hdr" sets the flag and returns /a.hdr and /b.hdr.
QStringList HDRMainWindow::SplitMessage(const QString& message, bool* rawDevelopment)
{
    QString rest = message;
    const bool raw = rest.contains(kRawDevelopmentPrefix);
    rest.remove(kRawDevelopmentPrefix);
    if (rawDevelopment)
        *rawDevelopment = raw;
    if (rest.isEmpty())
        return QStringList();
    // Doubled or trailing NULs give no empty paths.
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
    // %s would stop at the first NUL, so a copy gets spaces instead; the message itself keeps its
    // separators for the split.
    std::printf("Message received: %s\n",
                QString(message).replace(QChar(0), QLatin1Char(' ')).toUtf8().constData());
    std::fflush(stdout);
    InterpretReceivedMessage(message);
}

QString HDRMainWindow::ReplaceStyleSheetCodes(const QString& text, int groupMask) const
{
    Theme::SThemeState state;
    state.iStyleCode = m_iStyleCode;
    state.iStyleColor = m_iStyleColor;
    state.bStyleBorder = m_bStyleBorder;
    state.iStyleFontSize = m_iStyleFontSize;
    return Theme::ReplaceStyleSheetCodes(state, text, groupMask);
}

QString HDRMainWindow::ReplaceStyleSheetCodefromColor(const QString& text, int red, int green, int blue, bool round,
                                                      int groupMask)
{
    return Theme::ReplaceStyleSheetCodefromColor(text, red, green, blue, round, groupMask);
}

QString HDRMainWindow::RGBToHexString(int red, int green, int blue, float factor)
{
    return Theme::RGBToHexString(red, green, blue, factor);
}

void HDRMainWindow::setStyleSheetFromCSS()
{
    QFile file(QStringLiteral(":/styles/style_flat.css"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    const QString sheet = ReplaceStyleSheetCodes(stream.readAll(), 0x7FFFFFFF);
    file.close();
    setStyleSheet(QString::fromLatin1(sheet.toLatin1()));
}
