// The program's folders: the per-user data folder and the family folder in the home folder, the
// program folder and the installation folder above it with the factory data ("settings", "images",
// "textures", "translations"). Tests point home and installation folder at temporary folders.
#pragma once

#include <QString>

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

    // Empty texts go back to the real folders.
    static void SetHomeFolder(const QString& folder);
    static void SetInstallationFolder(const QString& folder);

    // Creates the per-user data folder when it is missing; false when it cannot be made.
    static bool MakeUserDataFolder();
};
