/*
 * Keeps two small settings files in the user's data folder, one for the four theme values and one
 * for dialog folders and the last save format. Every call builds the path and opens the file for
 * its own duration, so nothing is cached here and a reader sees what the file holds at that
 * moment. The save format is stored as an index into kFormats, which links a file name's ending to
 * the filter offered by the save dialog.
 */
#include "theme/HDRThemeSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstdio>
#include <iterator>

#include "host/CAppPaths.h"
#include "settings/CSettingsFile.h"

namespace ThemeSettings
{
namespace
{
QString FilePath(const char* name)
{
    return CAppPaths::UserDataFolder() + QLatin1Char('/') + QLatin1String(name);
}

const char kStyleFile[] = "stylecode.ini";
const char kSaveFile[] = "lastsaveformat.ini";

// Flushing makes the line appear at once even when the output is buffered, as it is in a pipe.
void PrintLine(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The two fallbacks differ: a file without "stylecode" gives 0, the code of the first fixed theme,
// and not the 99 of a missing file. An empty string is the default value, and toInt turns it into
// 0.
int ReadInt(const char* key, int missingFile)
{
    const QString path = FilePath(kStyleFile);
    if (!QFile::exists(path))
        return missingFile;
    CSettingsFile settingsFile(path, CSettingsFile::eRead);
    QSettings& settings = *settingsFile;
    return settings.value(QLatin1String(key), QString()).toInt();
}

struct SFormat
{
    const char* ending;
    const char* filter;
};

// The position in this table is the number stored as "lastSavedFormat", and kJpegFormat and
// kFloatTiffFormat index it too. New rows belong at the end; reordering would give stored numbers
// another meaning.
const SFormat kFormats[] = {{".tif", "TIF 8-Bit (*.tif)"},
                            {".jpg", "Jpeg 8-Bit (*.jpg)"},
                            {".tiff", "TIFF 16-Bit (*.tiff)"},
                            {".hdr", "Radiance RGBE (*.hdr)"},
                            {".exr", "Open EXR (*.exr)"},
                            {".tif32", "TIFF 32-Bit (*.tif32)"},
                            {".pfm", "Portable Floatmap 32-Bit (*.pfm)"},
                            {".png", "PNG 16-Bit (*.png)"},
                            {".jp2", "JPEG 2000 16-Bit (*.jp2)"},
                            {".ppm", "PPM 16-Bit (*.ppm)"}};
} // namespace

int StyleCodeFromFolderSettings()
{
    const int value = ReadInt("stylecode", 99);
    PrintLine(QStringLiteral("StyleCodeFromFolderSettings: %1").arg(value));
    return value;
}

int StyleColorFromFolderSettings()
{
    const int value = ReadInt("stylecolor", 0x5B5F63);
    // Base 16 without a prefix: the default colour prints as 5b5f63.
    PrintLine(QStringLiteral("StyleColorFromFolderSettings: %1").arg(static_cast<uint>(value), 0, 16));
    return value;
}

bool StyleBorderFromFolderSettings()
{
    const QString path = FilePath(kStyleFile);
    // Stands only when the file is missing; with a file but no key, the empty default converts to
    // false.
    bool value = true;
    if (QFile::exists(path))
    {
        CSettingsFile settingsFile(path, CSettingsFile::eRead);
        QSettings& settings = *settingsFile;
        value = settings.value(QStringLiteral("styleborder"), QString()).toBool();
    }
    PrintLine(QStringLiteral("StyleBorderFromFolderSettings: %1").arg(value ? 1 : 0));
    return value;
}

int StyleFontSizeFromFolderSettings()
{
    const int value = ReadInt("stylefontsize", 1);
    PrintLine(QStringLiteral("StyleFontSizeFromFolderSettings: %1").arg(value));
    return value;
}

// Each reader opens the file by itself, so one call prints four diagnostic lines.
Theme::SThemeState ThemeFromFolderSettings()
{
    Theme::SThemeState state;
    state.iStyleCode = StyleCodeFromFolderSettings();
    state.iStyleColor = StyleColorFromFolderSettings();
    state.bStyleBorder = StyleBorderFromFolderSettings();
    state.iStyleFontSize = StyleFontSizeFromFolderSettings();
    return state;
}

void StyleCodeToFolderSettings(int styleCode, int color, bool round, int fontSize)
{
    QDir().mkpath(CAppPaths::UserDataFolder());
    CSettingsFile settingsFile(FilePath(kStyleFile));
    QSettings& settings = *settingsFile;
    settings.setValue(QStringLiteral("stylecode"), styleCode);
    settings.setValue(QStringLiteral("stylecolor"), color);
    settings.setValue(QStringLiteral("styleborder"), round);
    settings.setValue(QStringLiteral("stylefontsize"), fontSize);
}

void pathToFolderSettings(const QString& path, const QString& key, bool isFile)
{
    QString folder = path;
    // Done first so that the search below finds either kind of separator: the file "C:\pics\a.tif"
    // is stored as "C:/pics".
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (isFile)
    {
        const int slash = folder.lastIndexOf(QLatin1Char('/'));
        // A file name without any separator is stored whole.
        if (slash >= 0)
            folder.truncate(slash);
    }
    QDir().mkpath(CAppPaths::UserDataFolder());
    CSettingsFile settingsFile(FilePath(kSaveFile));
    QSettings& settings = *settingsFile;
    settings.setValue(key, folder);
}

QString pathfromFolderSettings(const QString& key)
{
    const QString path = FilePath(kSaveFile);
    if (!QFile::exists(path))
        return QString();
    CSettingsFile settingsFile(path, CSettingsFile::eRead);
    QSettings& settings = *settingsFile;
    return settings.value(key, QString()).toString();
}

int SavedFormatFromFileName(const QString& fileName)
{
    for (int i = 0; i < static_cast<int>(std::size(kFormats)); ++i)
    {
        // The dot is part of each ending, so "a.tiff" does not match ".tif" and the order of the
        // rows does not matter here. Case counts: "a.TIF" gives -1.
        if (fileName.endsWith(QLatin1String(kFormats[i].ending), Qt::CaseSensitive))
            return i;
    }
    return -1;
}

QString SaveFilterForFormat(int value)
{
    if (value < 0 || value >= static_cast<int>(std::size(kFormats)))
        value = 0;
    return QLatin1String(kFormats[value].filter);
}

void StoreSavedFormat(const QString& fileName)
{
    const int value = SavedFormatFromFileName(fileName);
    // Returns before the file is opened, so an unknown ending leaves the remembered format alone.
    if (value < 0)
        return;
    QDir().mkpath(CAppPaths::UserDataFolder());
    CSettingsFile settingsFile(FilePath(kSaveFile));
    QSettings& settings = *settingsFile;
    settings.setValue(QStringLiteral("lastSavedFormat"), value);
}

// Emptiness of the text marks a missing value. A stored 0 comes back as "0", which is not empty,
// so the first format is remembered like the others.
int LastSavedFormat(int nothingRemembered)
{
    const QString value = pathfromFolderSettings(QStringLiteral("lastSavedFormat"));
    return value.isEmpty() ? nothingRemembered : value.toInt();
}

// Nothing remembered leads to row 1, "Jpeg 8-Bit (*.jpg)"; a stored number such as 12 falls back
// to row 0 in SaveFilterForFormat.
QString LastSaveFilter()
{
    return SaveFilterForFormat(LastSavedFormat(kJpegFormat));
}
} // namespace ThemeSettings
