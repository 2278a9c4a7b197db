// The program's folders: the per-user data folder and the family folder in the home folder, the
// program folder and the installation folder above it with the factory data ("settings", "images",
// "textures", "translations"). Tests point home and installation folder at temporary folders.
#pragma once

#include <QString>
#include <QStringList>

class CAppPaths
{
public:
    // The home folder (QDir::homePath, which follows $HOME), unless a test set another.
    static QString HomeFolder();
    // Home folder + "/Lumivex Halvero Pro".
    static QString UserDataFolder();
    // Home folder + "/Halvero Series".
    static QString FamilyFolder();
    // The folder of the running executable, "/" separators; empty without an application object.
    static QString ProgramFolder();
    // The program folder cut before its last "/", unless a test set another.
    static QString InstallationFolder();

    // Installation folder + "/settings/": the factory presets among the factory settings.
    static QString FactoryPresetFolder();
    // The name pattern of the factory presets there ("lumivexpp_v3_*.ini").
    static QString FactoryPresetFilter();
    // The factory presets' file names in that folder in the gallery's order (by name); its first is
    // the gallery's first tile.
    static QStringList FactoryPresetFiles();

    // Empty texts go back to the real folders.
    static void SetHomeFolder(const QString& folder);
    static void SetInstallationFolder(const QString& folder);

    // Creates the per-user data folder when it is missing; false when it cannot be made.
    static bool MakeUserDataFolder();

    // The folder exists, is no link, belongs to this user and nobody else may enter it (no group or
    // other permission bits).
    static bool IsPrivateFolder(const QString& path);
    // Creates the folder with mode 0700 when it is missing; true when it is then private. An
    // existing folder is never changed: a link, a foreign or an open folder gives false.
    static bool MakePrivateFolder(const QString& path);

    // The folder the host export plug-in writes its hand-over file and images into, and the only
    // folder a write-back result may go to, by the plug-in's rule (plugin/HalveroImportFolder.h):
    // "$XDG_RUNTIME_DIR/lumivexhalveroimport" when the runtime folder is private, else
    // "$TMPDIR/lumivexhalveroimport-<uid>". No trailing "/"; not created here.
    static QString PluginImportFolder();
    // The folder results sent to other programs are saved in: the temporary folder +
    // "/LumivexHalveroExport-<uid>/" (with the trailing "/"); not created here.
    static QString ExportFolder();
};
