// The theme memory "stylecode.ini" and the file-dialog memory "lastsaveformat.ini" in the per-user
// data folder; each call opens the file anew.
#pragma once

#include <QString>

#include "theme/HDRTheme.h"

namespace ThemeSettings
{
// Readers of "stylecode.ini"; each prints one diagnostic line. A missing file gives the fresh
// installation's theme, a missing or unreadable key 0 or false.
int StyleCodeFromFolderSettings();
int StyleColorFromFolderSettings();
bool StyleBorderFromFolderSettings();
int StyleFontSizeFromFolderSettings();
Theme::SThemeState ThemeFromFolderSettings();
// Writes all four keys, creating the file and folder when needed.
void StyleCodeToFolderSettings(int styleCode, int color, bool round, int fontSize);

// Stores a folder (of a file, when isFile) under the key, with "/" separators and no trailing "/".
void pathToFolderSettings(const QString& path, const QString& key, bool isFile);
// The string under the key, "" when the file or key is missing.
QString pathfromFolderSettings(const QString& key);

// The "lastSavedFormat" value of a file name's ending, -1 when none matches (the key then stays).
int SavedFormatFromFileName(const QString& fileName);
// The save-dialog filter of a value; values outside 0..9 take the filter of 0.
QString SaveFilterForFormat(int value);
// Stores the format of a saved file name when its ending is known.
void StoreSavedFormat(const QString& fileName);
// The format values of the first choices when nothing is remembered: the photographer's JPEG for a
// tone-mapped picture, the 32-bit TIFF for the merged image.
constexpr int kJpegFormat = 1;
constexpr int kFloatTiffFormat = 5;
// The remembered format value, `nothingRemembered` without the file or the key.
int LastSavedFormat(int nothingRemembered);
// The filter of the remembered format (SaveFilterForFormat), the JPEG's when nothing is remembered.
QString LastSaveFilter();
} // namespace ThemeSettings
