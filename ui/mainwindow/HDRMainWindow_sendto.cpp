// Sending the result to other programs: to an external editor of the options, back to the host that
// handed the images over, or written back into the host's file before the editor ends.
#include "mainwindow/HDRMainWindow.h"
#include "document/CDocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>

#include <cstdio>
#include <sys/stat.h>

#include "host/CAppPaths.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "kit/HDRMessageBox.h"
#include "settings/CAppOptions.h"
#include "windows/options/HDROptionsWindow.h"

namespace
{
// Gets the merged result out of the program: a target path is put together, the image is saved
// there, and then either an external editor is started with the file or the window closes. The
// numbered slots select an editor entry and go on to sendResultImageTo, which settles program,
// folder choice and extension for saveResultImageAndSendTo. A plugin type equal to this constant
// means write-back: the host's own folder and file name replace the chosen ones and no editor is
// started.
const QString kSendToFilter = QStringLiteral("FILTER");

// Flushed after each line, because a piped stdout is usually block-buffered and a reader would
// otherwise see the lines late.
void SendToLine(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Earlier sends' TIFF and JPEG family files go; only plain files (a link is no file of ours).
void SendToCleanExportFolder(const QString& folder)
{
    const QDir dir(folder);
    // The patterns catch .tif, .tiff, .jpg and .jpeg; .exr and .hdr results of earlier sends do
    // not match and stay in the folder.
    const QStringList names =
        dir.entryList({QStringLiteral("*.ti*"), QStringLiteral("*.jp*")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                      QDir::Name);
    for (const QString& name : names)
    {
        const QString path = dir.filePath(name);
        struct stat st;
        // lstat looks at the entry itself and not at a link's target, so an entry that changed
        // since the listing, or can't be read, is skipped.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        SendToLine(QStringLiteral("Remove File: ") + path);
        QFile::remove(path);
    }
}
} // namespace

// The format carries its leading dot and may be ".tif32", which only saveResultImage gets to see;
// the receiver is handed a path ending in ".tif". The editor may be empty for a write-back, which
// never uses it.
void HDRMainWindow::saveResultImageAndSendTo(const QString& ExternalEditor, bool useOriginalPath,
                                             const QString& format)
{
    QString pluginType;
    QString sourcePath;
    QString exportPath;
    QString exportImage;
    {
        // All four values are copied under one lock so that they belong together, and the mutex is
        // free again before message boxes and saving, which can take long.
        QMutexLocker lock(&m_hostValuesMutex);
        pluginType = m_strPluginType;
        sourcePath = m_strSourcePath;
        exportPath = m_strExportPath;
        exportImage = m_strExportImage;
    }
    const bool writeBack = pluginType == kSendToFilter;

    QString name = Series() ? Series()->GetMergedFilename(100) : QString();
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
            SendToLine(QStringLiteral("Export folder refused: ") + folder);
            HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                              tr("Der Exportordner „%1“ ist kein privater Ordner dieses Benutzers (eine Verknüpfung "
                                 "oder für andere offen). Es wird nichts darin gespeichert oder gelöscht.")
                                  .arg(QDir::toNativeSeparators(folder)),
                              QString(), tr("Ok"));
            box.setObjectName(QStringLiteral("exportFolderRefusedBox"));
            box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
            CDialogAnswerer::ExecMessageBox(&box);
            return;
        }
        // Runs only for the export folder and only after the check above. In the original folder
        // the same patterns would delete the user's own pictures.
        SendToCleanExportFolder(folder);
    }
    else
    {
        // The host's source path comes first, the master exposure's file is the fallback.
        folder = sourcePath;
        if (folder.isEmpty() && Series() && Series()->m_pMaster)
            folder = Series()->m_pMaster->m_strFilePath;
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Cuts the file name but keeps the slash: "C:/pics/a.jpg" gives "C:/pics/". Without a
        // slash lastIndexOf gives -1 and the folder becomes empty.
        folder = folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1);
        SendToLine(QStringLiteral("MasterPath: ") + folder);
        const CAppOptions::Snapshot options = AppOptions()->Get();
        const QString prefix = options->exported.strPrefix;
        const QString suffix = options->exported.strSuffix;
        // Empty parts add no underscore: prefix "web", name "Sea" and suffix "v2" give
        // "web_Sea_v2", without the prefix it is "Sea_v2".
        if (!prefix.isEmpty())
            name = prefix + QLatin1Char('_') + name;
        if (!suffix.isEmpty())
            name = name + QLatin1Char('_') + suffix;
        SendToLine(QStringLiteral("MasterName: ") + name);
    }

    if (writeBack)
    {
        // From here the folder, name and extension chosen above are replaced, as the host looks
        // for its own file: "/tmp/job" becomes "/tmp/job/".
        folder = QString(exportPath + QLatin1Char('\\')).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Split at the last dot: "photo.v2.tif" gives "photo.v2" and ".tif".
        const int dot = exportImage.lastIndexOf(QLatin1Char('.'));
        name = dot < 0 ? exportImage : exportImage.left(dot);
        extension = dot < 0 ? QString() : exportImage.mid(dot);
    }

    // One check: a second send in the same second overwrites the stamped file.
    QString path = folder + name + extension;
    const QString onDisk = QString(path).replace(QLatin1String(".tif32"), QLatin1String(".tif"));
    // A write-back is exempt from the time stamp, since it has to replace the host's file under
    // its exact name.
    if (QFileInfo::exists(onDisk) && !writeBack)
        path = folder + name + QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_hhmmss")) + extension;

    // The receiving program (or the waiting host) gets a file only once it was written.
    bool saved = false;
    // An empty export path would turn into "/" above and aim at the root folder, so saved stays
    // false and the send stops below.
    if (!writeBack || !exportPath.isEmpty())
        saved = saveResultImage(path, true);
    path.replace(QLatin1String(".tif32"), QLatin1String(".tif"));
    if (!saved)
    {
        SendToLine(QStringLiteral("Send stopped, the result was not saved: ") + path);
        // In a write-back this also leaves the window open, so the result is not lost with it.
        return;
    }
    const QStringList arguments{QDir::toNativeSeparators(path)};
    const QString program = QDir::toNativeSeparators(ExternalEditor);
    CountDocumentUsage("m_iImagesExported");
    if (writeBack)
    {
        // Must come before exit(): closing runs askToSaveProject, which could otherwise ask and,
        // on cancel, keep the window open.
        m_pDocument->SetAskForSave(false);
        exit();
        return;
    }
    startExternalProgram(program, arguments);
}

bool HDRMainWindow::startExternalProgram(const QString& program, const QStringList& arguments)
{
    // Started directly, never through a shell: names reach the program as they are.
    SendToLine(QStringLiteral("Start program: ") + program + QLatin1Char(' ') +
               arguments.join(QLatin1Char(' ')));
    // An empty program ends in the same message as a failed start. startDetached does not wait, so
    // true means launched, not that the file was opened.
    if (!program.isEmpty() && QProcess::startDetached(program, arguments))
        return true;
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                      program + QStringLiteral(": ") + tr("App konnte nicht gestartet werden."), QString(),
                      tr("Ok"));
    box.setObjectName(QStringLiteral("programNotStartedBox"));
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    CDialogAnswerer::ExecMessageBox(&box);
    return false;
}

void HDRMainWindow::sendResultImageTo()
{
    NoteHook("sendResultImageTo");
    if (m_pDocument->IsExample())
    {
        HDRMessageBox box(this, QMessageBox::Information, tr("Export nicht möglich"),
                          tr("Beispielprojekte können nicht exportiert werden."), QString(), tr("Ok"));
        box.setObjectName(QStringLiteral("exampleExportBox"));
        box.setStyleSheet(QStringLiteral("QPushButton {min-width:60px; min-height: 25px}"));
        CDialogAnswerer::ExecMessageBox(&box);
        return;
    }
    // Nothing to send without a result.
    if (!m_pOptionsWindow || !Series() || !Series()->m_pMaster)
        return;
    QString pluginType;
    {
        QMutexLocker lock(&m_hostValuesMutex);
        pluginType = m_strPluginType;
    }
    const auto entry = static_cast<SAppOptions::SExport::EEditor>(AppOptions()->Get()->exported.uiEditorIndex);
    QString program = AppOptions()->Get()->Editor(entry);
    // A write-back needs no editor, so the chooser is skipped for it.
    if (program.isEmpty() && pluginType != kSendToFilter)
    {
        // No program yet: the options' chooser for that entry, stored at once.
        m_pOptionsWindow->selectExternalClicked();
        m_pOptionsWindow->applyClicked();
        // Read again because the first lookup predates the chooser; if it is still empty, nothing
        // is sent.
        program = AppOptions()->Get()->Editor(entry);
        if (program.isEmpty())
            return;
    }
    QString extension;
    // Taken after the chooser, whose apply may have changed the options.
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
        // Any index other than 0 to 2 ends here. A write-back later replaces the extension with
        // the host's.
        extension = QStringLiteral(".tiff");
        break;
    }
    saveResultImageAndSendTo(program, options->exported.bUseOriginalPath, extension);
}

// The entry has to be selected before sendResultImageTo reads the editor index. Entries count from
// 0, so No1 selects 0 and No4 selects 3.
void HDRMainWindow::sendResultImageToNo1()
{
    NoteHook("sendResultImageToNo1");
    if (m_pOptionsWindow)
        m_pOptionsWindow->SetExternalCheckboxByIndex(0);
    sendResultImageTo();
}

void HDRMainWindow::sendResultImageToNo2()
{
    NoteHook("sendResultImageToNo2");
    if (m_pOptionsWindow)
        m_pOptionsWindow->SetExternalCheckboxByIndex(1);
    sendResultImageTo();
}

void HDRMainWindow::sendResultImageToNo3()
{
    NoteHook("sendResultImageToNo3");
    if (m_pOptionsWindow)
        m_pOptionsWindow->SetExternalCheckboxByIndex(2);
    sendResultImageTo();
}

void HDRMainWindow::sendResultImageToNo4()
{
    NoteHook("sendResultImageToNo4");
    if (m_pOptionsWindow)
        m_pOptionsWindow->SetExternalCheckboxByIndex(3);
    sendResultImageTo();
}

void HDRMainWindow::SendToImportApplication()
{
    NoteHook("SendToImportApplication");
    const QString host = ImportApplication();
    // The known hosts map to the second, third and fourth editor entry. Names are compared whole,
    // so one that merely begins like another still reaches its own branch.
    void (HDRMainWindow::*send)() = nullptr;
    if (host == QLatin1String("Photoshop"))
        send = &HDRMainWindow::sendResultImageToNo2;
    else if (host == QLatin1String("Lightroom"))
        send = &HDRMainWindow::sendResultImageToNo3;
    else if (host == QLatin1String("Photoshop Elements"))
        send = &HDRMainWindow::sendResultImageToNo4;
    // Returns before preview mode is touched, so an unknown host changes nothing.
    if (!send)
        return;
    // The host gets the full-resolution result: preview mode is left for the send and comes back.
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    if (preview)
        TogglePreviewModeButton();
    (this->*send)();
    // Compares with the remembered mode instead of toggling blindly, so a mode changed during the
    // send is also put back.
    if (COptions::getInstance()->m_bPreviewMode != preview)
        TogglePreviewModeButton();
}
