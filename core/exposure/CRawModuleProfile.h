// Camera profiles: a RAW adjustment stored under one camera's name in an INI file ".prf" in the
// family folder's "Camera Profiles". A check hash of the file name ties each profile to its file, so a
// copy under another name, or a file the program did not write, is not taken.
#pragma once

#include <QString>
#include <QVarLengthArray>

#include "exposure/SRawModuleData.h"

class CRawModuleProfile
{
public:
    static constexpr const char* pcPROFILE_DIR_NAME = "Camera Profiles";
    static constexpr const char* pcPROFILE_EXTENSION = ".prf";
    // Files larger than this are no profile of ours and are not read (a written profile is ~3 KB).
    static constexpr qint64 kMaxFileBytes = 1 << 20;

    CRawModuleProfile();
    // File name "___EMPTY___", record cleared.
    void Clr();
    bool IsSet() const;
    // Writes the record into the profile folder under the file name; nothing for an unset profile.
    // False when the file could not be written completely (or the name leaves the folder); the old
    // file is then what stays on disk.
    bool Store() const;

    // Family folder + "/Camera Profiles/".
    static QString GetDirName();
    // MD5 of the file name's UTF-8 bytes followed by the program's fixed tag, 32 lower-case digits.
    static QString HashFilename(const QString& fileName);
    // A plain file name inside the folder: no separator, not "." or "..".
    static bool IsSafeFileName(const QString& fileName);

    QString m_strFileName;
    SRawModuleData m_sData;
};

using CRawModuleProfileList = QVarLengthArray<CRawModuleProfile, 256>;

// The valid profiles of the folder, in directory order, restored against the default record; invalid
// ones are named on standard output ("Profile isn't valid: ") and stay on disk.
void RawModuleReadProfiles(const SRawModuleData& defaults, CRawModuleProfileList* profiles);
// Index of the first profile whose record is named name exactly; -1 when none.
int RawModuleFindProfile(const CRawModuleProfileList& profiles, const QString& name);
