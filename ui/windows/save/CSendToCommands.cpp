// Sending the result to other programs: an external editor, the host that handed the images over,
// or a write-back into the host's file.
#include "windows/save/CSendToCommands.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <sys/stat.h>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "series/CExposureSeries.h"
#include "services/CDialogAnswerer.h"
#include "settings/CAppOptions.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/save/CResultSaveCommands.h"
#include "windows/save/IResultSaveHost.h"
#include "settings/ShownNames.h"

namespace SendToParts
{
// SaveAndSend and SendTo compare the hand-over's plug-in type with this text exactly, case
// included; a match means a write-back.
const QString kSendToFilter = QStringLiteral("FILTER");

void SendToLine(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Earlier sends' TIFF and JPEG family files go; only plain files (a link is no file of ours).
void SendToCleanExportFolder(const QString& folder)
{
    const QDir dir(folder);
    // The patterns take a.tif, a.tiff, a.jpg or a.jp2. A file named a.exr or a.hdr matches neither
    // and stays in the folder.
    const QStringList names = dir.entryList({QStringLiteral("*.ti*"), QStringLiteral("*.jp*")},
                                            QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
    {
        const QString path = dir.filePath(name);
        struct stat st;
        // lstat describes the entry itself where stat would follow a link, so a link put in place
        // since the listing is skipped, as is a file already gone.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        SendToLine(QStringLiteral("Remove File: ") + ShownNames::Path(path));
        QFile::remove(path);
    }
}
} // namespace SendToParts

using namespace SendToParts;

CSendToCommands::CSendToCommands(CDocument* document, IResultSaveHost* host, QObject* parent)
    : QObject(parent), m_pDocument(document), m_pHost(host)
{
}

// Builds folder, name and extension, saves through SaveResult and then either starts the program
// or, for a write-back, asks the editor to quit. Nothing is started, counted or quit unless the
// save succeeded.
void CSendToCommands::SaveAndSend(const QString& ExternalEditor, bool useOriginalPath, const QString& format)
{
    const IResultSaveHost::SHandOver handOver = m_pHost->HandOver();
    const QString& pluginType = handOver.strPluginType;
    const QString& sourcePath = handOver.strSourcePath;
    const QString& exportPath = handOver.strExportPath;
    const QString& exportImage = handOver.strExportImage;
    const bool writeBack = pluginType == kSendToFilter;

    QString name = m_pDocument->Series() ? m_pDocument->Series()->GetMergedFilename(100) : QString();
    if (name.isEmpty())
        name = tr("MyImage");
    QString folder = CAppPaths::ExportFolder();
    QString extension = format;

    if (!useOriginalPath)
    {
        // The export folder is this user's alone: in a shared temporary folder another user could
        // have made it (or a link in its place) to read the results or have files of theirs deleted.
        if (!CAppPaths::MakePrivateFolder(QDir::cleanPath(folder)))
        {
            SendToLine(QStringLiteral("Export folder refused: ") + ShownNames::Path(folder));
            HDRMessageBox box(
                m_parts.pDialogParent, QMessageBox::Warning, tr("Warnung"),
                tr("Der Exportordner „%1“ ist kein privater Ordner dieses Benutzers (eine Verknüpfung "
                   "oder für andere offen). Es wird nichts darin gespeichert oder gelöscht.")
                    .arg(ShownNames::Path(folder)),
                QString(), tr("Ok"));
            box.setObjectName(QStringLiteral("exportFolderRefusedBox"));
            box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
            CDialogAnswerer::ExecMessageBox(&box);
            return;
        }
        // Deleting has to wait for the folder check above. It runs before the save, so earlier
        // exports are gone even when the save then fails.
        SendToCleanExportFolder(folder);
    }
    else
    {
        folder = sourcePath;
        if (folder.isEmpty() && m_pDocument->Series() && m_pDocument->Series()->m_pMaster)
            folder = m_pDocument->Series()->m_pMaster->m_strFilePath;
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Keeps everything up to the last slash: C:/pics/a.jpg gives C:/pics/. Without a slash
        // lastIndexOf returns -1, left(0) gives an empty folder and the path becomes relative to
        // the working directory.
        folder = folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1);
        SendToLine(QStringLiteral("MasterPath: ") + ShownNames::Path(folder));
        const CAppOptions::Snapshot options = AppOptions()->Get();
        // Prefix A and suffix B turn the name IMG into A_IMG_B; an empty one adds no underscore.
        const QString prefix = options->exported.strPrefix;
        const QString suffix = options->exported.strSuffix;
        if (!prefix.isEmpty())
            name = prefix + QLatin1Char('_') + name;
        if (!suffix.isEmpty())
            name = name + QLatin1Char('_') + suffix;
        SendToLine(QStringLiteral("MasterName: ") + ShownNames::Cut(name));
    }

    if (writeBack)
    {
        // Replaces all three parts chosen above, so format has no say in a write-back. The export
        // path D:\out becomes D:/out/.
        folder = QString(exportPath + QLatin1Char('\\')).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Splits at the last dot: shot.final.tif gives shot.final and .tif, while a name without a
        // dot gets an empty extension.
        const int dot = exportImage.lastIndexOf(QLatin1Char('.'));
        name = dot < 0 ? exportImage : exportImage.left(dot);
        extension = dot < 0 ? QString() : exportImage.mid(dot);
    }

    // One check: a second send in the same second overwrites the stamped file.
    QString path = folder + name + extension;
    // The pseudo extension .tif32 stands for a file ending in .tif, so the search for an existing
    // file needs that name.
    const QString onDisk = QString(path).replace(QLatin1String(".tif32"), QLatin1String(".tif"));
    if (QFileInfo::exists(onDisk) && !writeBack)
        path = folder + name + QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_hhmmss")) +
               extension;

    // The receiving program (or the waiting host) gets a file only once it was written.
    bool saved = false;
    // With an empty export path the folder built above would be just a slash, the root folder; the
    // save is skipped and saved stays false.
    if (!writeBack || !exportPath.isEmpty())
        saved = m_parts.pSave && m_parts.pSave->SaveResult(path, true);
    // Done only after the save, since SaveResult is given the pseudo extension while the program
    // needs the name on disk.
    path.replace(QLatin1String(".tif32"), QLatin1String(".tif"));
    if (!saved)
    {
        SendToLine(QStringLiteral("Send stopped, the result was not saved: ") + ShownNames::Path(path));
        return;
    }
    const QStringList arguments{QDir::toNativeSeparators(path)};
    const QString program = QDir::toNativeSeparators(ExternalEditor);
    m_pHost->CountDocumentUsage("m_iImagesExported", 1);
    if (writeBack)
    {
        // Set before the signal, because a directly connected slot runs inside the emit and would
        // still find the old setting.
        m_pDocument->SetAskForSave(false);
        emit quitRequested();
        return;
    }
    StartExternalProgram(program, arguments);
}

// True only when the program was started. An empty program name is not tried and ends in the same
// warning as a failed start.
bool CSendToCommands::StartExternalProgram(const QString& program, const QStringList& arguments)
{
    // Started directly, never through a shell: names reach the program as they are.
    QStringList shownArguments;
    for (const QString& argument : arguments)
        shownArguments << ShownNames::Path(argument);
    SendToLine(QStringLiteral("Start program: ") + ShownNames::Path(program) + QLatin1Char(' ') +
               shownArguments.join(QLatin1Char(' ')));
    if (!program.isEmpty() && QProcess::startDetached(program, arguments))
        return true;
    HDRMessageBox box(m_parts.pDialogParent, QMessageBox::Warning, tr("Warnung"),
                      ShownNames::Path(program) + QStringLiteral(": ") + tr("App konnte nicht gestartet werden."), QString(),
                      tr("Ok"));
    box.setObjectName(QStringLiteral("programNotStartedBox"));
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    CDialogAnswerer::ExecMessageBox(&box);
    return false;
}

// Turns away example projects, makes sure a program is known, then derives the extension and hands
// over to SaveAndSend.
void CSendToCommands::SendTo()
{
    if (m_pDocument->IsExample())
    {
        HDRMessageBox box(m_parts.pDialogParent, QMessageBox::Information, tr("Export nicht möglich"),
                          tr("Beispielprojekte können nicht exportiert werden."), QString(), tr("Ok"));
        box.setObjectName(QStringLiteral("exampleExportBox"));
        box.setStyleSheet(QStringLiteral("QPushButton {min-width:60px; min-height: 25px}"));
        CDialogAnswerer::ExecMessageBox(&box);
        return;
    }
    // Nothing to send without a result.
    if (!m_parts.pOptionsWindow || !m_pDocument->Series() || !m_pDocument->Series()->m_pMaster)
        return;
    const QString pluginType = m_pHost->HandOver().strPluginType;
    // Read once, so that the second look at the program after the chooser concerns the same entry.
    const auto entry =
        static_cast<SAppOptions::SExport::EEditor>(AppOptions()->Get()->exported.uiEditorIndex);
    QString program = AppOptions()->Get()->Editor(entry);
    if (program.isEmpty() && pluginType != kSendToFilter)
    {
        // No program yet: the options' chooser for that entry, stored at once.
        m_parts.pOptionsWindow->selectExternalClicked();
        // The program is read from the options again after this call; if it is still empty, the
        // send ends without a message.
        m_parts.pOptionsWindow->applyClicked();
        program = AppOptions()->Get()->Editor(entry);
        if (program.isEmpty())
            return;
    }
    QString extension;
    // A new snapshot, because the chooser may have applied changed options in between.
    const CAppOptions::Snapshot options = AppOptions()->Get();
    switch (options->exported.iFormatIndex)
    {
    case 0:
        extension = QStringLiteral(".tif32");
        break;
    case 1:
        extension = QStringLiteral(".exr");
        break;
    case 2:
        extension = QStringLiteral(".hdr");
        break;
    default:
        extension = QStringLiteral(".tiff");
        break;
    }
    SaveAndSend(program, options->exported.bUseOriginalPath, extension);
}

void CSendToCommands::SendToEditor(int index)
{
    if (m_parts.pOptionsWindow)
        m_parts.pOptionsWindow->SetExternalCheckboxByIndex(index);
    SendTo();
}

void CSendToCommands::SendToImportApplication()
{
    // The host's numbered entry of the options' external programs.
    const QString host = m_pHost->ImportApplication();
    // Counted from 0, so Photoshop is 1 here and 2 in the header's count; -1 means a host without
    // an entry.
    int entry = -1;
    if (host == QLatin1String("Photoshop"))
        entry = 1;
    else if (host == QLatin1String("Lightroom"))
        entry = 2;
    else if (host == QLatin1String("Photoshop Elements"))
        entry = 3;
    if (entry < 0)
        return;
    // The host gets the full-resolution result: preview mode is left for the send and comes back.
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    if (preview)
        m_pHost->TogglePreviewModeButton();
    SendToEditor(entry);
    // Compared anew instead of toggled back blindly: with preview on before and off now, the modes
    // differ and the button is toggled; a mode that did not change is left alone.
    if (COptions::getInstance()->m_bPreviewMode != preview)
        m_pHost->TogglePreviewModeButton();
}
