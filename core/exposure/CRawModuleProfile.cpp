/*
 * Keeps one camera profile per file: a file name plus the adjustment record stored under it. Store
 * writes the record into the profile folder; RawModuleReadProfiles later lists that folder,
 * restores the files that are small enough and keeps those whose record passes IsValid with the
 * hash of the file name. RawModuleFindProfile then searches that list in memory, so the folder has
 * to be read before a profile can be found.
 */
#include "exposure/CRawModuleProfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>

#include "host/CAppPaths.h"
#include "settings/CSettingsFile.h"
#include "settings/ShownNames.h"

namespace
{
// Mixed into the check hash: an integrity tag tying a profile to its file name, not a secret.
const char* const pcHASH_TAG = "5e3a91c7";
} // namespace

CRawModuleProfile::CRawModuleProfile()
{
    Clr();
}

void CRawModuleProfile::Clr()
{
    m_strFileName = QString::fromLatin1(SRawModuleData::pcEMPTY);
    m_sData.Clr();
}

bool CRawModuleProfile::IsSet() const
{
    return m_strFileName != QLatin1String(SRawModuleData::pcEMPTY);
}

bool CRawModuleProfile::Store() const
{
    // Tested before the name check, because IsSafeFileName refuses an empty name and would turn
    // this nothing-to-write case into a failure.
    if (m_strFileName.isEmpty() || !IsSet())
        return true;
    if (!IsSafeFileName(m_strFileName))
        return false;
    const QString dir = GetDirName();
    if (!QDir().mkpath(dir))
        return false;
    CSettingsFile sFile(dir + m_strFileName);
    QSettings& s = *sFile;
    m_sData.Store(s);
    return sFile.Save();
}

QString CRawModuleProfile::GetDirName()
{
    return CAppPaths::FamilyFolder() + QLatin1Char('/') + QLatin1String(pcPROFILE_DIR_NAME) +
           QLatin1Char('/');
}

QString CRawModuleProfile::HashFilename(const QString& fileName)
{
    QByteArray bytes = fileName.toUtf8();
    bytes += pcHASH_TAG;
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

bool CRawModuleProfile::IsSafeFileName(const QString& fileName)
{
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..") &&
           !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')) &&
           !fileName.contains(QChar(0));
}

void RawModuleReadProfiles(const SRawModuleData& defaults, CRawModuleProfileList* profiles)
{
    profiles->clear();
    const QDir dir(CRawModuleProfile::GetDirName());
    const QStringList files = dir.entryList(
        QStringList() << QStringLiteral("*") + QLatin1String(CRawModuleProfile::pcPROFILE_EXTENSION),
        QDir::Files, QDir::Unsorted);
    for (const QString& file : files)
    {
        const QString path = dir.filePath(file);
        // Checked before CSettingsFile opens the file, so an oversized one is not parsed. The
        // limit is 1 << 20 = 1048576 bytes, and a file of exactly that size is still read.
        if (QFileInfo(path).size() > CRawModuleProfile::kMaxFileBytes)
        {
            std::printf("Profile isn't valid: %s\n", qPrintable(ShownNames::Path(file)));
            continue;
        }
        CSettingsFile sFile(path, CSettingsFile::eRead);
        const QSettings& s = *sFile;
        // A fresh profile for each file, so values restored from a rejected file cannot leak into
        // the next one.
        CRawModuleProfile p;
        p.m_sData.Restore(s, defaults);
        if (s.status() == QSettings::NoError && p.m_sData.IsValid(CRawModuleProfile::HashFilename(file)))
        {
            p.m_strFileName = file;
            profiles->append(p);
        }
        else
        {
            std::printf("Profile isn't valid: %s\n", qPrintable(ShownNames::Path(file)));
        }
    }
    std::fflush(stdout);
}

int RawModuleFindProfile(const CRawModuleProfileList& profiles, const QString& name)
{
    for (int i = 0; i < profiles.size(); ++i)
    {
        if (profiles[i].m_sData.strName == name)
            return i;
    }
    return -1;
}
