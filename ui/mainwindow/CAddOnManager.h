// The add-on packages of the per-user data folder and the effect textures they switch on: reading a
// package, the import with its bookkeeping ini, the factory packages shipped with the program, the
// clean-up and the add-on table at start, the information list, the removal, and the texture table's
// load at start (beside the running user interface) and on demand. The main window owns one, runs its
// menu commands through it and answers the docks' add-on questions from its table.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

class QWidget;

// One add-on package of the add-on table: the package file's keys and the start-up check's result.
struct sAddon
{
    bool bValid = false; // accepted at start and its installed files unchanged
    QString strName;
    bool bTextures2d = false;
    bool bTextures3d = false;
    bool bTexturesAn = false;
    bool bTexturesLi = false;
    bool bTexturesNat = false;
    bool bTexturesCd0 = false;
    bool bTexturesCd2 = false;
    QString strPPXml;
    QString strSettings;
    QString strTextures;
    QString strXml;
    QString strPresets;
    int iAddonVersion = -1;
    int iFamily = -1;
    int iMajorVersion = -1;
    int iMinorVersion = -1;
    int iBuildVersion = -1;
    int iHash = 0;
    int iState = 0; // 0 no objection, 1 family or version does not fit, 2 an installed file changed
};

class CAddOnManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxAddons = 128;

    // dialogParent: the window the boxes and file dialogs show over, and the owner. userDataPath: the per-user data
    // folder with its trailing "/"; the packages live in its "Addons/".
    CAddOnManager(QWidget* dialogParent, const QString& userDataPath);
    // A texture load still running stops after its current slot.
    ~CAddOnManager() override;

    // The start: the factory packages installed, files no whole bookkeeping ini claims removed, the
    // table filled from the installed packages; the imports and removals of the session forgotten.
    void LoadAtStart();

    // Reads a package file's keys into `addon` (reset first; a file that is no package leaves it so).
    static void ReadPackage(QString path, sAddon* addon);
    // Imports the package at path after its checks, each told in a box; an empty path does nothing.
    void Import(QString path);

    // The menu commands: the import through a file dialog opened in folder, the removal through a file
    // dialog of the installed packages, and the information box.
    void ImportThroughDialog(const QString& folder);
    void RemoveThroughDialog();
    void ShowInformation();
    // The rich text of the information box.
    QString InformationText() const;
    // An add-on's name as shown: the factory add-on's in the user's language.
    static QString ShownAddonName(const QString& name);

    // The table: slots outside 0 .. kMaxAddons - 1 are invalid and empty.
    bool IsValid(int index) const;
    QString XmlName(int index) const;
    QString PresetPrefix(int index) const;
    const sAddon& Addon(int index) const { return m_addons[index]; }
    // Replaces one row of the table (index in range); tests set the texture groups this way.
    void SetAddon(int index, const sAddon& addon) { m_addons[index] = addon; }
    // The packages imported and removed since the start, by file name, in order.
    const QStringList& ImportedNames() const { return m_imported; }
    const QStringList& RemovedNames() const { return m_removed; }
    void ForgetImportsAndRemovals();

    // The effect texture table. LoadAllTextures loads every due row on the calling thread;
    // LoadTexture one row (file name, slot, width, height, item size, kind, halve, 8-bit; the halve
    // flag is not used by this build); FreeAllTextures empties every slot.
    void LoadAllTextures();
    void LoadTexture(QString fileName, int slot, int width, int height, int itemSize, int kind, int halve,
                     int eightBit);
    void FreeAllTextures();
    // The start-up load: announced here, run on a thread of its own once the event loop runs.
    void StartTextureLoad();
    void StopTextureLoad();
    // True from StartTextureLoad until the start-up load of the texture table has ended.
    bool IsTextureLoadPending() const;

private:
    void InstallFactoryPackages();
    void CleanupFiles();
    void LoadAllInformation();
    // The import's copies and the bookkeeping ini of a package read into `addon`.
    void CopyFiles(const QString& packagePath, const sAddon& addon);
    bool IsKnown(int index) const;
    static QString DisplayName();

    void RunTextureLoad();
    void TextureGroups(bool groups[]) const;

    QWidget* m_pDialogParent = nullptr;
    QString m_sUserDataPath;
    sAddon m_addons[kMaxAddons];
    QStringList m_imported;
    QStringList m_removed;

    std::unique_ptr<std::thread> m_pTextureThread;
    std::atomic<bool> m_bTextureLoadCancel{false};
    std::atomic<bool> m_bTextureLoadAnnounced{false};
};
