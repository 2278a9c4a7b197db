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
#include "services/CDialogAnswerer.h"
#include "services/CStartMessage.h"
#include "kit/HDRProgressThread.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "settings/CDocumentSettings.h"
#include "settings/CAppOptions.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "settings/ShownNames.h"

namespace
{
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
} // namespace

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

    // The window's side of the message: the RAW window's groups and the opens.
    struct SWindowTarget final : IStartMessageTarget
    {
        HDRMainWindow& w;
        explicit SWindowTarget(HDRMainWindow& window) : w(window) {}
        void RememberRawGroups() override
        {
            if (w.m_pRAWDevelopmentWindow)
                w.m_pRAWDevelopmentWindow->rememberGroupboxStates();
        }
        void DisableRawGroups() override
        {
            if (w.m_pRAWDevelopmentWindow)
                w.m_pRAWDevelopmentWindow->disableAllGroupboxStates();
        }
        void RecoverRawGroups() override
        {
            if (w.m_pRAWDevelopmentWindow)
                w.m_pRAWDevelopmentWindow->recoverGroupboxStates();
        }
        void OpenProject(const QString& path) override
        {
            w.pushToFront();
            w.OpenMessageProject(path);
        }
        void OpenHandOver(const QString& path) override { w.OpenHandOverFile(path); }
        void OpenImage(const QString& path, bool fromPlugin) override
        {
            w.pushToFront();
            w.loadImage(path, true);
            if (fromPlugin)
                w.CountDocumentUsage("m_iImagesFromPlugin");
        }
        void OpenImages(const QStringList& paths) override
        {
            w.pushToFront();
            w.loadExposureLatitude(paths, true);
        }
    };
    if (!message.isEmpty())
    {
        MessageLine(QString(message).replace(QChar(0), QLatin1Char(' ')));
        SWindowTarget target(*this);
        StartMessage::Run(StartMessage::Parse(message, AppOptions()->Get()->automatics.bAutoRawDevOnImport),
                          *m_pDocument, target);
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
                    tr("Die Übergabedatei „%1“ wurde nicht geladen.").arg(ShownNames::Path(path)) +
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
            names << ShownNames::Path(image);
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
                        .arg(ShownNames::Path(content.strExportPath + QLatin1Char('/') +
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
