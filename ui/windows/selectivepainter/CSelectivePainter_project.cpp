// The selective painter's part of a project: the sub-folder "SelectivePainter" of the project's data
// folder with "SelectivePainter.ini" and one ".dat" file per stored mask or composite picture.
//
// A save writes a complete new sub-folder beside the old one and hands it to the project's commit,
// which swaps it in together with the project file: a save cut short leaves the old folder whole, and
// the old files go only with a completed commit.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSize>

#include <cstdio>

#include "project/CProjectFile.h"
#include "project/IProject.h"
#include "windows/selectivepainter/masks/CSePa_BufferContainer.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "settings/CSettingsFile.h"

namespace
{
void SelectivePainterProjectLog(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Removes a folder with everything in it; links inside are removed, not followed.
bool SelectivePainterRemoveFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}
} // namespace

void CSelectivePainter::WriteProjectFolder(const QString& folder) const
{
    QSettings ini(SettingsFilepath(folder), QSettings::IniFormat);
    ini.setValue(ID_FILE_VERSION_MAJOR, kFileVersionMajor);
    ini.setValue(ID_FILE_VERSION_MINOR, kFileVersionMinor);
    SelectivePainterProjectLog(QStringLiteral("CSelectivePainter::SaveProject() -> Saving data version  V%1.%2")
                                   .arg(kFileVersionMajor)
                                   .arg(kFileVersionMinor));
    // The masks and the composite pictures go out as one batch, so all their files are written at once.
    Helper::CImageBufferIOBatch batch;
    m_pMaskContainer->tQueueSave(ini, folder, batch);
    m_pImageContainer->tQueueSave(ini, folder, batch);
    batch.tSave();
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw CSePa_ExceptionBufferFile(SettingsFilepath(folder), QStringLiteral("The file cannot be written."));
}

bool CSelectivePainter::SaveProject(QSettings&, const QString& folder) const
{
    SelectivePainterProjectLog(QStringLiteral("CSelectivePainter::SaveProject() -> ") + folder);
    const QString target = folder + QStringLiteral("/") + STR_DIR_NAME;
    const QString staging = CProjectCommit::Temporary(target);
    try
    {
        CProjectCommit::FileOperation();
        if (!SelectivePainterRemoveFolder(staging) || !QDir().mkpath(staging))
        {
            // Without a folder of its own the painter's part can't be saved; the project keeps its
            // last saved one rather than pairing the new project file with old masks.
            SelectivePainterProjectLog(QStringLiteral("CSelectivePainter::SaveProject() -> No folder ") + staging);
            SelectivePainterRemoveFolder(staging);
            return false;
        }
        WriteProjectFolder(staging);
        if (CProjectCommit* commit = CProjectCommit::Active())
        {
            if (!commit->StageFolder(target))
                throw CSePa_ExceptionBufferFile(target, QStringLiteral("The folder cannot be replaced."));
            return true;
        }
        // Saved outside a project's commit: the folder is replaced here, the old one set aside first.
        const QString replaced = CProjectCommit::Replaced(target);
        CProjectCommit::FileOperation();
        if (!SelectivePainterRemoveFolder(replaced) ||
            (QFileInfo::exists(target) && !QDir().rename(target, replaced)) || !QDir().rename(staging, target))
        {
            if (!QFileInfo::exists(target) && QFileInfo::exists(replaced))
                QDir().rename(replaced, target);
            throw CSePa_ExceptionBufferFile(target, QStringLiteral("The folder cannot be replaced."));
        }
        SelectivePainterRemoveFolder(replaced);
    }
    catch (const std::exception& e)
    {
        SelectivePainterRemoveFolder(staging);
        const_cast<CSelectivePainter*>(this)->ProcessException(e, false);
        return false;
    }
    return true;
}

void CSelectivePainter::CheckStoredResolution(QSettings& project, QSettings& ini, const QString& iniPath)
{
    bool okW = false, okH = false;
    const qint64 width = project.value(QStringLiteral("ExposureSeries/Width")).toLongLong(&okW);
    const qint64 height = project.value(QStringLiteral("ExposureSeries/Height")).toLongLong(&okH);
    if (!okW || !okH)
        return;
    for (const QString& key : {CSePa_MaskContainer::ID_RESOLUTION, CSePa_ImageContainer::ID_COMPOSITE_RESOLUTION})
    {
        if (!ini.contains(key))
            continue;
        const QSize stored = ini.value(key).toSize();
        if (stored.width() > width || stored.height() > height)
            throw CSePa_ExceptionBufferFile(
                iniPath, QStringLiteral("The stored size %1 x %2 (%3) is larger than the project's picture %4 x %5.")
                             .arg(stored.width())
                             .arg(stored.height())
                             .arg(key)
                             .arg(width)
                             .arg(height));
    }
}

bool CSelectivePainter::LoadProject(QSettings& settings, const QString& folder)
{
    SelectivePainterProjectLog(QStringLiteral("CSelectivePainter::tLoadProject() -> ") + folder);
    Clear();
    try
    {
        const QString sub = folder + QStringLiteral("/") + STR_DIR_NAME;
        const QString iniPath = SettingsFilepath(sub);
        if (!QFileInfo(sub).isDir() || !QFileInfo(iniPath).isFile())
            return true;
        CSettingsFile iniFile(iniPath, CSettingsFile::eRead);
        QSettings& ini = *iniFile;
        const int major = ini.value(ID_FILE_VERSION_MAJOR, -1).toInt();
        const int minor = ini.value(ID_FILE_VERSION_MINOR, -1).toInt();
        SelectivePainterProjectLog(QStringLiteral("CSelectivePainter::tLoadProject() -> Found data version  V%1.%2")
                                       .arg(major)
                                       .arg(minor));
        if (major != kFileVersionMajor)
            return true;
        CheckStoredResolution(settings, ini, iniPath);
        // Everything is checked before anything changes; then all files are read as one batch.
        m_pMaskContainer->tCheckLoad(ini, sub);
        m_pImageContainer->tCheckLoad(ini, sub);
        Helper::CImageBufferIOBatch batch;
        m_pMaskContainer->tQueueLoad(ini, sub, batch);
        m_pImageContainer->tQueueLoad(ini, sub, batch);
        batch.tLoad();
        m_pPainter->PrepareData(false);
        ++m_uiGeneration;
    }
    catch (const std::exception& e)
    {
        ProcessException(e, true);
        return false;
    }
    return true;
}
