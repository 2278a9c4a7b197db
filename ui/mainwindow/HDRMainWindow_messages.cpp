// Start messages (the start arguments, later starts, file-open requests) and the host export plug-in's
// hand-over file: what they open, and the host values kept for sending the result back.
#include "mainwindow/HDRMainWindow.h"
#include "document/CDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>

#include <cstdio>

#include "host/CAppPaths.h"
#include "io/CHandOverFile.h"
#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "kit/HDRProgressThread.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "kit/HDRMessageBox.h"
#include "settings/CDocumentSettings.h"
#include "settings/CAppOptions.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"

namespace
{
const QString kMessageRawPrefix = QStringLiteral("-rawdevelopment ");
const QString kMessageProjectSuffix = QStringLiteral(".lumivexProject");
const QString kMessageHandOverSuffix = QStringLiteral(".lif");
const QString kMessageLine = QString(63, QLatin1Char('-'));

void MessageLine(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// A warning about a hand-over: its paths and values come from outside and are shown as they stand.
// The format is set before the text, so that no text is ever read as markup (a rich-text guess over
// thousands of nested tables would lay them out for minutes).
void HandOverBox(QWidget* parent, const char* objectName, const QString& title, const QString& text)
{
    HDRMessageBox box(parent, QMessageBox::Warning, title, QString(), QString(),
                      QCoreApplication::translate("HDRMainWindow", "Ok"));
    box.setObjectName(QLatin1String(objectName));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    CDialogAnswerer::ExecMessageBox(&box);
}

// The engine switches a message changes for its own time; restored in reverse when it ends.
struct MessageEngineSwitches
{
    CDocument* document;
    int rawOnLoad = MP_UI_GetRawDevOnLoadMode();
    bool askToSave = document->AsksForSave();
    ~MessageEngineSwitches()
    {
        document->SetAskForSave(askToSave);
        MP_UI_SetRawDevOnLoadMode(rawOnLoad);
    }
};
} // namespace

const QStringList& HDRMainWindow::MessageImageExtensions()
{
    static const QStringList extensions = {
        QStringLiteral(".ppm"),  QStringLiteral(".pfm"),  QStringLiteral(".jpg"),  QStringLiteral(".jpe"),
        QStringLiteral(".jpeg"), QStringLiteral(".jif"),  QStringLiteral(".tiff"), QStringLiteral(".tif"),
        QStringLiteral(".tif32"), QStringLiteral(".bmp"), QStringLiteral(".png"),  QStringLiteral(".psd"),
        QStringLiteral(".pcx"),  QStringLiteral(".tga"),  QStringLiteral(".exr"),  QStringLiteral(".hdr"),
        QStringLiteral(".cr2"),  QStringLiteral(".crw"),  QStringLiteral(".raf"),  QStringLiteral(".fff"),
        QStringLiteral(".3fr"),  QStringLiteral(".dng"),  QStringLiteral(".kdc"),  QStringLiteral(".dcr"),
        QStringLiteral(".mrw"),  QStringLiteral(".nef"),  QStringLiteral(".nrw"),  QStringLiteral(".nrf"),
        QStringLiteral(".orf"),  QStringLiteral(".rw2"),  QStringLiteral(".raw"),  QStringLiteral(".rwl"),
        QStringLiteral(".pef"),  QStringLiteral(".srw"),  QStringLiteral(".sr2"),  QStringLiteral(".srf"),
        QStringLiteral(".arw"),  QStringLiteral(".pcd"),  QStringLiteral(".koa"),  QStringLiteral(".iff"),
        QStringLiteral(".lbm"),  QStringLiteral(".pict"), QStringLiteral(".pct"),  QStringLiteral(".pic"),
        QStringLiteral(".sgi")};
    return extensions;
}

void HDRMainWindow::InterpretReceivedMessage(const QString& message)
{
    m_listInterpretedMessages.append(message);
    QElapsedTimer elapsed;
    elapsed.start();

    // A running calculation owns the series: the message is refused, not queued.
    if (HDRProgressThread::Instance())
    {
        HDRMessageBox box(this, QMessageBox::Information, tr("Ladevorgang abgelehnt"),
                          tr("Während einer Berechnung können keine neue Bilddaten geladen werden."), QString(),
                          tr("Ok"));
        box.setObjectName(QStringLiteral("loadRefusedBox"));
        box.setStyleSheet(QStringLiteral("QPushButton {min-width:60px; min-height: 25px}"));
        box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
        CDialogAnswerer::ExecMessageBox(&box);
        return;
    }

    {
        // The save question stays as the user has it: a message that replaces an open document with
        // unsaved work asks first instead of dropping it.
        const MessageEngineSwitches switches{m_pDocument};
        if (!message.isEmpty())
        {
            const int suppressSynthetics = MP_UI_GetSuppressAutoSyntheticsMode();
            MP_UI_SetSuppressAutoSyntheticsMode(1);

            const bool importOption = AppOptions()->Get()->automatics.bAutoRawDevOnImport;
            HDRRAWDevelopmentWindow* raw = m_pRAWDevelopmentWindow;
            if (!importOption && raw)
                raw->rememberGroupboxStates();
            bool restoreGroupsAtEnd = true;
            if (message.contains(kMessageRawPrefix))
            {
                MP_UI_SetRawDevOnLoadMode(1);
                restoreGroupsAtEnd = false;
            }
            else if (importOption)
                MP_UI_SetRawDevOnLoadMode(1);
            else
            {
                MP_UI_SetRawDevOnLoadMode(0);
                if (raw)
                    raw->disableAllGroupboxStates();
            }
            MessageLine(QString(message).replace(QChar(0), QLatin1Char(' ')));

            // One path per argument; a project or a hand-over file counts only as the only path.
            QStringList paths = SplitMessage(message);
            if (paths.size() == 1 && paths.first().endsWith(kMessageProjectSuffix))
            {
                m_pDocument->SetAskForSave(true);
                const QString path = QString(paths.first()).replace(QLatin1Char('\\'), QLatin1Char('/'));
                MessageLine(QStringLiteral("OpenProject: ") + path);
                pushToFront();
                OpenMessageProject(path);
                paths.clear();
            }
            const QString joined = paths.join(QLatin1Char(' '));
            MessageLine(QStringLiteral("Command Line Load:") + joined);
            MessageLine(QStringLiteral("Command Line Lower:") + joined.toLower());
            if (paths.size() == 1 && paths.first().endsWith(kMessageHandOverSuffix))
            {
                MessageLine(kMessageLine);
                MessageLine(QStringLiteral("Open .lif File: ") + paths.first());
                if (!importOption && raw)
                    raw->recoverGroupboxStates();
                OpenHandOverFile(paths.first());
                paths.clear();
            }

            QStringList images;
            for (const QString& path : paths)
            {
                const QString lower = path.toLower();
                bool image = false;
                for (const QString& extension : MessageImageExtensions())
                    image = image || lower.endsWith(extension);
                if (image)
                    images << QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
                else
                    MessageLine(QStringLiteral("Not opened (no image, or not the only path): ") + path);
            }
            if (images.size() == 1)
            {
                pushToFront();
                const QString lower = images.first().toLower();
                loadImage(images.first(), true);
                if (lower.endsWith(QLatin1String(".ppm")) || lower.endsWith(QLatin1String(".pfm")))
                    CountDocumentUsage("m_iImagesFromPlugin");
            }
            else if (images.size() > 1)
            {
                if (!importOption && raw)
                    raw->recoverGroupboxStates();
                pushToFront();
                loadExposureLatitude(images, true);
            }

            MP_UI_SetSuppressAutoSyntheticsMode(suppressSynthetics);
            if (!importOption && restoreGroupsAtEnd && raw)
                raw->recoverGroupboxStates();
        }
    }
    MessageLine(QStringLiteral("InterpretReceivedMessage: ") + QString::number(elapsed.elapsed()) +
                QStringLiteral(" ms"));
}

void HDRMainWindow::OpenHandOverFile(const QString& path)
{
    QByteArray bytes;
    const QString importFolder = CAppPaths::PluginImportFolder();
    const CHandOverFile::EFileState state = CHandOverFile::ReadFile(path, &bytes);
    // Hand-over content comes only from the plug-in's private import folder: a hand-over file
    // elsewhere (or a link there pointing out) could name any file of the user.
    const bool elsewhere = state == CHandOverFile::eFileOk && !CHandOverFile::LiesInFolder(path, importFolder);
    if (state != CHandOverFile::eFileOk || elsewhere)
    {
        // Only the user's own plain file of the plug-in's size is read: anything else could hand
        // another user's choice of files and write-back target to this editor.
        QString reason;
        switch (elsewhere ? CHandOverFile::eFileOk : state)
        {
        case CHandOverFile::eFileOk:
            reason = tr("Sie liegt nicht im Importordner des Plug-ins.");
            break;
        case CHandOverFile::eFileNotRegular:
            reason = tr("Sie ist keine gewöhnliche Datei.");
            break;
        case CHandOverFile::eFileForeign:
            reason = tr("Sie gehört einem anderen Benutzer.");
            break;
        case CHandOverFile::eFileTooLarge:
            reason = tr("Sie ist größer als 1 MiB.");
            break;
        default:
            reason = tr("Sie kann nicht gelesen werden.");
            break;
        }
        MessageLine(QStringLiteral("Hand-over file refused: ") + path);
        HandOverBox(this, "handOverRefusedBox", tr("Übergabedatei abgelehnt"),
                    tr("Die Übergabedatei „%1“ wurde nicht geladen.").arg(QDir::toNativeSeparators(path)) +
                        QLatin1Char(' ') + reason);
        return;
    }

    CHandOverFile::SContent content = CHandOverFile::Parse(bytes);
    if (content.bInvalidToken)
        MessageLine(QStringLiteral("Invalid token found"));
    const int named = static_cast<int>(content.listImages.size());
    // Every image must lie in the plug-in's import folder, whichever ImportPath listed it.
    const QStringList outside = CHandOverFile::RemoveImagesOutsideImportPath(&content, importFolder);
    MessageLine(QStringLiteral("SourceApplication: ") + content.strSourceApplication);
    MessageLine(QStringLiteral("ImageCount: ") + QString::number(content.iImageCount));
    MessageLine(QStringLiteral("ImportPath: ") + content.strImportPath);
    MessageLine(QStringLiteral("ExportPath: ") + content.strExportPath);
    MessageLine(QStringLiteral("SourcePath: ") + content.strSourcePath);
    MessageLine(QStringLiteral("PluginType: ") + content.strPluginType);
    MessageLine(QStringLiteral("ExportFile: ") + content.strExportImage);
    for (int i = 0; i < content.listImages.size(); ++i)
        MessageLine(QStringLiteral("Path of Image %1: %2").arg(i).arg(content.listImages[i]));
    MessageLine(kMessageLine);

    if (!outside.isEmpty())
    {
        QStringList names;
        for (const QString& image : outside)
            names << QDir::toNativeSeparators(image);
        HandOverBox(this, "handOverImagesBox", tr("Bilder nicht geladen"),
                    tr("Diese Bilder der Übergabedatei liegen nicht in ihrem Importordner und werden "
                       "nicht geladen:") +
                        QStringLiteral("\n\n") + names.join(QLatin1Char('\n')));
        // Every image it named was refused: nothing is loaded, not even the empty bracket dialog.
        if (content.listImages.isEmpty() && outside.size() == named)
            return;
    }

    // A write-back goes only into the plug-in's own private folder, as a plain name the result writer
    // knows; any other target is sent as an export instead, and nothing is written there.
    if (content.strPluginType == QLatin1String("FILTER") &&
        !CHandOverFile::IsWriteBackAllowed(content, importFolder))
    {
        MessageLine(QStringLiteral("Write-back target refused: ") + content.strExportPath + QLatin1Char('/') +
                    content.strExportImage);
        HandOverBox(this, "writeBackRefusedBox", tr("Rückgabeziel abgelehnt"),
                    tr("Das Ergebnis kann nicht nach „%1“ zurückgeschrieben werden: Rückgaben gehen nur als "
                       "Bilddatei in den Importordner des Plug-ins. Das Ergebnis wird stattdessen an ein "
                       "externes Programm gesendet.")
                        .arg(QDir::toNativeSeparators(content.strExportPath + QLatin1Char('/') +
                                                      content.strExportImage)));
        content.strPluginType = QStringLiteral("EXPORT");
        content.strExportPath.clear();
        content.strExportImage.clear();
    }

    pushToFront();
    CountDocumentUsage("m_iLIFImports");
    CountDocumentUsage("m_iLIFImagesLoaded", static_cast<int>(content.listImages.size()));
    // An empty list opens the bracket dialog.
    loadExposureLatitude(content.listImages, true);
    // After the load: its new document empties the hand-over values.
    {
        QMutexLocker lock(&m_hostValuesMutex);
        m_strPluginType = content.strPluginType;
        m_strSourcePath = content.strSourcePath;
        m_strExportImage = content.strExportImage;
        m_strExportPath = content.strExportPath;
        m_strSourceApplication = content.strSourceApplication;
    }
    SetImportApplication(content.strSourceApplication, content.strPluginType);
}

void HDRMainWindow::SetImportApplication(const QString& application, const QString& pluginType)
{
    {
        QMutexLocker lock(&m_hostValuesMutex);
        m_strImportApplication = application;
    }
    DocumentSettings()->SetImportApplication(application);
    if (m_pHDROperatorDock)
        m_pHDROperatorDock->SetExportAreaByImportApplication(application, pluginType);
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->SetExportAreaByImportApplication(application, pluginType);
    MessageLine(QStringLiteral("Set ImportApplication: ") + application);
}
