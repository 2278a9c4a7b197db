#include "services/DownloadChecks.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryFile>

#include "settings/CSettingsFile.h"

namespace DownloadChecks
{
namespace
{
QByteArray BytesBeforeZero(const QByteArray& data)
{
    const int zero = data.indexOf('\0');
    return zero < 0 ? data : data.left(zero);
}
} // namespace

bool IsWholeVersionsFile(const QByteArray& data, const QString& productTitle)
{
    // The settings class takes a last line without its end as whole: a file cut within its last line
    // would keep a shortened value.
    const QByteArray text = BytesBeforeZero(data);
    if (!text.endsWith('\n'))
        return false;
    // The keys as the update check's reader finds them: through the settings class, from a file.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/halvero-download-XXXXXX.ini"));
    if (!copy.open() || copy.write(text) != text.size() || !copy.flush())
        return false;
    copy.close();
    CSettingsFile settingsFile(copy.fileName(), CSettingsFile::eRead);
    const QSettings& settings = *settingsFile;
    if (settings.status() != QSettings::NoError)
        return false;
    // The publisher writes the three together: a file that has some of them lost the rest on the way.
    int keys = 0;
    for (const char* suffix : {"_major", "_minor", "_build"})
        keys += settings.contains(productTitle + QLatin1String(suffix)) ? 1 : 0;
    return keys == 0 || keys == 3;
}

bool IsWholeHtmlPage(const QByteArray& data)
{
    return BytesBeforeZero(data).trimmed().toLower().endsWith("</html>");
}

FileDownloader::Validator VersionsFileCheck(const QString& productTitle)
{
    return [productTitle](const QByteArray& data) { return IsWholeVersionsFile(data, productTitle); };
}

FileDownloader::Validator HtmlPageCheck()
{
    return &IsWholeHtmlPage;
}
} // namespace DownloadChecks
