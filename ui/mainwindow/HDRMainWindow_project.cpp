// The main window's project files: saving under the current or a new name, opening through a dialog,
// a path or an example, the undo points a project brings, and the forwards of the buffer file jobs.
#include "mainwindow/HDRMainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QSettings>

#include <cstdio>
#include <vector>

#include "services/CDialogAnswerer.h"
#include "kit/HDRProgressThread.h"
#include "services/HDRStatistic.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/dialogs/ReplaceQuestion.h"
#include "windows/options/HDROptionsWindow.h"
#include "series/CDataBufferJobs.h"
#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "project/CProjectFile.h"
#include "project/CUndoPoint.h"
#include "settings/CSettingsFile.h"
#include "docks/HDRTimelineDockWidget.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "sampling/MP_zoom.h"
#include "settings/ShownNames.h"

namespace HDRMainWindow_project
{
// Size of an undo thumbnail in pixels. RecoverUndoPoints holds three 16-bit samples for each
// pixel, so one thumbnail is 160 * 120 * 3 = 57600 values.
constexpr int kThumbWidth = 160;
constexpr int kThumbHeight = 120;
// Key of the folder the project dialogs remember. It is written only while the options name no
// project folder, and ProjectDialogFolder reads it under the same condition.
const QString kProjectDialogPathKey = QStringLiteral("lastDialogPath");

// The static inside the function is built at the first call, so the folder can be set early
// without depending on the order of global constructors. The reference lets SetExampleFolder write
// what ExampleProjectPath reads.
QString& ExampleFolderSlot()
{
    static QString folder;
    return folder;
}

// The options' default folder for project files, empty when none is set.
QString ProjectFolderOption(const HDROptionsWindow* options)
{
    // Without an options window the answer is the same as for an option left empty.
    return options ? options->GetPath(HDROptionsWindow::ePathProject) : QString();
}
} // namespace HDRMainWindow_project

using namespace HDRMainWindow_project;

// An empty folder brings back the default beside the application.
void HDRMainWindow::SetExampleFolder(const QString& folder)
{
    ExampleFolderSlot() = folder;
}

// Example: with the folder "/demo" the number 2 gives "/demo/2" plus the project extension.
// Whether the file exists is left to the check in OpenProjectAt.
QString HDRMainWindow::ExampleProjectPath(int number)
{
    QString folder = ExampleFolderSlot();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../examples/lumivex/");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QString::number(number) + CProjectFile::Extension();
}

// The name is appended without a separator, so m_sUserDataPath has to end in a slash.
// RecoverUndoPoints builds its targets the same way, and both must stay alike.
QString HDRMainWindow::UndoPointFolder(int n) const
{
    return m_sUserDataPath + QString::asprintf("temp%d", n);
}

// Without an options window the questions count as switched on.
bool HDRMainWindow::SafetyQuestions() const
{
    return !m_pOptionsWindow || m_pOptionsWindow->IsSafetyQuestionOn();
}

QString HDRMainWindow::ProjectDialogFolder() const
{
    // The options' project folder, else the remembered one; without either (or when the remembered
    // one is gone) the bracket's own folder, else the pictures or the home folder: no dialog opens at
    // the root.
    const QString option = ProjectFolderOption(m_pOptionsWindow);
    if (!option.isEmpty())
        return option;
    const QString remembered = pathfromFolderSettings(kProjectDialogPathKey);
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    // The empty argument skips the remembered folder there, which leaves the folder of the
    // bracket's master or the pictures folder.
    const QString folder = SaveDialogFolder(QString());
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return m_sHomePath.isEmpty() ? QDir::homePath() : m_sHomePath;
}

// --- Saving ----------------------------------------------------------------------------------------

void HDRMainWindow::saveProject()
{
    NoteHook("saveProject");
    SaveProjectWrote();
}

void HDRMainWindow::saveProjectAs()
{
    NoteHook("saveProjectAs");
    SaveProjectAsWrote();
}

// Returns true only when the project was written. A document without a path goes through the
// dialog, an example is refused with a message, and any other project is written to its own path
// with no replace question from here.
bool HDRMainWindow::SaveProjectWrote()
{
    if (m_pDocument->ProjectPath().isEmpty())
        return SaveProjectAsWrote();
    // Only this route tests the example flag; SaveProjectAsWrote does not.
    if (m_pDocument->IsExample())
    {
        HDRMessageBox box(this, QMessageBox::Information, tr("Projekt überschreiben nicht nöglich"),
                          tr("Beispielprojekte können nicht überschrieben werden."), QString(), tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton {min-width:60px; min-height: 25px}"));
        CDialogAnswerer::ExecMessageBox(&box);
        return false;
    }
    return saveProjectFile();
}

// Asks for the name first and for the replacement second, and touches the document only after both
// answers. A cancelled dialog or a declined replacement therefore leaves the document's path as it
// was.
bool HDRMainWindow::SaveProjectAsWrote()
{
    QString name = Series() ? Series()->GetMergedFilename(100) : QString();
    if (name.isEmpty())
        name = tr("MyProject");
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eSaveFile;
    request.sCaption = tr("Projekt speichern");
    request.sFolder = ProjectDialogFolder() + QLatin1Char('/') + name;
    request.sFilter = m_sSaveProjectFilter;
    const QStringList chosen = CDialogAnswerer::RunFileDialog(this, request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return false;
    // Remembered before the replace question, so the next dialog starts in this folder even when
    // the replacement is declined.
    if (ProjectFolderOption(m_pOptionsWindow).isEmpty())
        pathToFolderSettings(chosen.first(), kProjectDialogPathKey, true);
    // The project file that stands at the name is asked about (the dialog does not ask), and only
    // that very file is replaced; a free name is taken only while it is still free.
    const QString path = CProjectFile::WithExtension(chosen.first());
    // Identifies the file the user agreed to replace. The write gets it so that a different file
    // appearing at the name meanwhile is not replaced.
    MP::SFileId confirmed;
    if (!ReplaceQuestion::Ask(this, path, &confirmed))
        return false;
    // The save writes to the document's own path, so the new path must be set before the write.
    // The former one is kept for the case that the name stays with another file; after other write
    // errors the new path remains.
    const QString former = m_pDocument->ProjectPath();
    m_pDocument->SetProjectPath(path);
    CountDocumentUsage("m_iProjectsSaved");
    // Lives outside the lambda because the answer is needed after the write. Should the lambda run
    // more than once, the last run counts.
    bool taken = false;
    const bool saved = ReplaceQuestion::Write(this, path, confirmed,
                                              [&](MP::SFileId confirmedFile, bool* nameTaken)
                                              {
                                                  const bool ok = saveProjectFile(true, confirmedFile, nameTaken);
                                                  taken = *nameTaken;
                                                  return ok;
                                              });
    // Kept another file under the name: the document is not that project.
    if (!saved && taken)
        m_pDocument->SetProjectPath(former);
    return saved;
}

// Saves under a given path without a dialog or a replace question. The request is listed even when
// it is then refused, and an empty path ends in the save dialog through SaveProjectWrote.
bool HDRMainWindow::SaveProjectFromFilePath(const QString& path)
{
    m_listSaveRequests.append(path);
    // The state of the "save as" action decides whether saving is possible at all; the document is
    // still unchanged here.
    if (!saveProjectAsAct || !saveProjectAsAct->isEnabled())
        return false;
    m_pDocument->SetProjectPath(path);
    // Whether the project was written: an example refuses, and then nothing was saved.
    return SaveProjectWrote();
}

// Same route as saveProject, but the caller learns whether the project was written.
bool HDRMainWindow::SaveProjectCommand()
{
    NoteHook("SaveProjectCommand");
    return SaveProjectWrote();
}

// Writes the document to its current path and turns the outcome into messages and window state.
// Only Saved gives true. `taken` may be null; it is cleared first, so it is true afterwards only
// if another file holds the name.
bool HDRMainWindow::saveProjectFile(bool replaceOnlyConfirmed, MP::SFileId confirmed, bool* taken)
{
    if (taken)
        *taken = false;
    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(9, false);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Projekt speichern"));
    HDRProgressThread::AddMessage(9, 0.001f);

    QString failed;
    // The stage is read from the exposure series dock: a missing or hidden dock means
    // post-processing.
    const bool postProcessing = !(m_pExposureSeriesDock && m_pExposureSeriesDock->isVisible());
    // Must come before SaveProject: this is the folder under which the numbered undo folders lie.
    m_pDocument->SetUndoFolder(m_sUserDataPath);
    switch (m_pDocument->SaveProject(postProcessing, &failed, replaceOnlyConfirmed, confirmed))
    {
    case CProjectFile::ESave::Taken:
        // The caller asks about the file that came.
        if (taken)
            *taken = true;
        break;
    case CProjectFile::ESave::Saved:
        HDRProgressThread::AddMessage(9, 1.0f);
        // Nothing is left to save now. After a failure the action keeps its state, so the save can
        // be tried again.
        if (saveProjectAct)
            saveProjectAct->setEnabled(false);
        updateWindowTitle();
        return true;
    // These three share one message, told apart by the path that SaveProject put into `failed`.
    // The closing 2 marks it as an error, which keeps the progress window open until it is read.
    case CProjectFile::ESave::NotWritable:
    case CProjectFile::ESave::NoDataFolder:
    case CProjectFile::ESave::CommitFailed:
        HDRProgressThread::AddMessage(9, tr("Dateifehler:") + QLatin1Char(' ') + ShownNames::Path(failed) + QLatin1Char(' ') +
                                             tr("konnte nicht erstellt werden"),
                                      2);
        break;
    case CProjectFile::ESave::Incomplete:
    case CProjectFile::ESave::Busy:
        // The participants, or the save waiting for another one, told why; the earlier project is as
        // it was.
        break;
    }
    return false;
}

// --- Opening ---------------------------------------------------------------------------------------

void HDRMainWindow::openProject()
{
    NoteHook("openProject");
    // The empty path asks for the dialog.
    OpenProjectAt(QString());
}

void HDRMainWindow::openProject(const QString& path)
{
    m_listHookCalls.append(QStringLiteral("openProject: ") + path);
    OpenProjectAt(path);
}

// The triggering action picks the example: example2Act gives 2, example3Act gives 3, any other
// sender gives 1.
void HDRMainWindow::exampleProject()
{
    NoteHook("exampleProject");
    const QObject* from = sender();
    const int number = from == example2Act ? 2 : from == example3Act ? 3 : 1;
    // The mark is set only after a successful open; from then on SaveProjectWrote refuses to write
    // over the example.
    if (OpenProjectAt(ExampleProjectPath(number)))
        m_pDocument->SetExample(true);
}

// Opens in a fixed order: choose, check, close the open document, set the path, load. A cancelled
// dialog or a failed check returns before the open document is touched.
bool HDRMainWindow::OpenProjectAt(QString path)
{
    if (path.isEmpty())
    {
        CDialogAnswerer::SFileDialogRequest request;
        request.eKind = CDialogAnswerer::eOpenFile;
        request.sCaption = tr("Projekt laden");
        request.sFolder = ProjectDialogFolder();
        request.sFilter = m_sOpenProjectFilter;
        const QStringList chosen = CDialogAnswerer::RunFileDialog(this, request);
        const bool picked = !chosen.isEmpty() && !chosen.first().isEmpty();
        if (picked && ProjectFolderOption(m_pOptionsWindow).isEmpty())
            pathToFolderSettings(chosen.first(), kProjectDialogPathKey, true);
        CountDocumentUsage("m_iProjectsLoaded");
        if (!picked)
            return false;
        path = chosen.first();
    }

    // A project from outside is checked before anything of the open document is given up.
    const CProjectFile::SCheck check = CProjectFile::Check(path);
    if (check.eResult != CProjectFile::ECheck::Ok)
    {
        ShowProjectRefusal(check);
        return false;
    }
    // A false from newProject stops the open before the path changes. Without a bracket there is
    // nothing to close.
    if (Series() && !newProject())
        return false;
    // Needed before the load, since openProjectFile derives the data folder from the document's
    // path.
    m_pDocument->SetProjectPath(path);
    return openProjectFile(check);
}

void HDRMainWindow::ShowProjectRefusal(const CProjectFile::SCheck& check)
{
    // Starts with a line break, so each message can append it as its last line.
    const QString where = QLatin1Char('\n') + ShownNames::Path(check.strFile);
    switch (check.eResult)
    {
    case CProjectFile::ECheck::Incompatible:
    {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                          tr("Projektdateien sind nicht kompatibel.") + where, QString(), tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        CDialogAnswerer::ExecMessageBox(&box);
        break;
    }
    case CProjectFile::ECheck::Unreadable:
    {
        QMessageBox box(QMessageBox::Warning, tr("Warnung"),
                        tr("Das Projekt kann zurzeit nicht gelesen werden.") + QLatin1Char('\n') + check.strProblem + where,
                        QMessageBox::Cancel, this);
        CDialogAnswerer::ExecMessageBox(&box);
        break;
    }
    // Also takes results without a case of their own. The text then has up to three lines: the
    // general statement, the problem if one is known, and the file.
    case CProjectFile::ECheck::Incomplete:
    case CProjectFile::ECheck::Damaged:
    default:
    {
        QString text = tr("Projektdateien unvollständig.");
        if (!check.strProblem.isEmpty())
            text += QLatin1Char('\n') + check.strProblem;
        QMessageBox box(QMessageBox::Warning, tr("Warnung"), text + where, QMessageBox::Cancel, this);
        CDialogAnswerer::ExecMessageBox(&box);
        break;
    }
    }
}

// False means that nothing usable was opened. A project restored only in part still returns true,
// but loses its path.
bool HDRMainWindow::openProjectFile(const CProjectFile::SCheck& check)
{
    bool complete = false;
    if (!m_pDocument->OpenProject(check, &complete))
    {
        // Clears away what the failed open may have left in the document.
        newProject();
        return false;
    }
    postLoad(true, check.bPostProcessing, false);
    // The open's merge and first picture show the project as it was saved, no change of it: they end
    // here, and the changes their threads told (still on their way) are let go.
    m_pDocument->FinishMerge();
    m_pDocument->FinishMainRenders();
    ++m_uiChangeNoticeEpoch;
    if (saveProjectAct)
        saveProjectAct->setEnabled(false);
    // Taken before the path may be cleared below; afterwards the undo points could no longer be
    // found.
    const QString data = CProjectFile::DataFolderOf(m_pDocument->ProjectPath());
    if (!complete)
    {
        // What could not be restored is no longer the project: no save may go over it.
        m_pDocument->SetProjectPath(QString());
        // Reverses the disabling above. With the path empty, the next save leads to the dialog for
        // a new name.
        if (saveProjectAct)
            saveProjectAct->setEnabled(true);
    }
    RecoverUndoPoints(data);
    updateWindowTitle();
    return true;
}

// Works in two passes: the undo folders are copied from the project's data folder to the user's,
// then the timeline is filled. A project without a timeline returns before anything is changed.
void HDRMainWindow::RecoverUndoPoints(const QString& data)
{
    bool hasTimeline = false;
    const int level = CProjectFile::TimelineLevel(data, &hasTimeline);
    if (!hasTimeline)
        return;
    setUndoLevel(level);
    // Posts go through the host's services, as the series' own do; this service shows them.
    HDRProgressThread progress(1, 0);
    IHostServices* host = HostServices();
    host->OpenCategory(16, false);
    host->SetTitle(tr("Undo recovery"));
    host->AddProgress(16, 0.0f);
    // `level` is the highest index, not the count: level 3 means temp0 to temp3, four steps.
    // Copying then reports 0.2, 0.4, 0.6, 0.8 and the thumbnails 0.85 to 1.0. With a level of -1
    // neither loop runs, so the zero is never divided by.
    const float steps = static_cast<float>(level + 1);
    for (int i = 0; i <= level; ++i)
    {
        const QString source = data + QString::asprintf("/temp%d", i);
        const QString target = m_sUserDataPath + QString::asprintf("temp%d", i);
        std::printf("copyDir: %s -> %s\n", ShownNames::Console(source).constData(), ShownNames::Console(target).constData());
        // Removed first, so that no files of an earlier undo point remain among the copied ones.
        CFolderTree::Remove(target);
        CFolderTree::Copy(source, target, true);
        host->AddProgress(16, 0.8f * static_cast<float>(i + 1) / steps);
    }
    std::fflush(stdout);
    // Old entries must go before the new ones are added, or both would stand in the timeline.
    if (m_pTimelineDock)
        m_pTimelineDock->Reset();
    // One buffer serves all rounds, hence the clearing at the start of each.
    std::vector<unsigned short> thumb(static_cast<size_t>(kThumbWidth) * kThumbHeight * 3);
    for (int i = 0; i <= level; ++i)
    {
        // Thumbnail and date are read from the project's data folder, not from the copies made
        // above.
        const QString copy = data + QString::asprintf("/temp%d/", i);
        // A missing or short thumbnail file gives a blank thumbnail.
        std::fill(thumb.begin(), thumb.end(), 0);
        CUndoPoint::ReadThumbnail(copy + QStringLiteral("undo.dat"), &thumb);
        QString when;
        const QString dateFile = copy + QStringLiteral("datetime.ini");
        // Without the date file the entry gets an empty time.
        if (QFileInfo(dateFile).isFile())
            when = CSettingsFile(dateFile, CSettingsFile::eRead)->value(QStringLiteral("datetime")).toString();
        // Only the last point, the project's current level, is passed true. The next round
        // overwrites the buffer, so the dock must not go on reading from this pointer.
        if (m_pTimelineDock)
            m_pTimelineDock->AddItem(thumb.data(), kThumbWidth, kThumbHeight, i, when, i == level);
        host->AddProgress(16, 0.8f + 0.2f * static_cast<float>(i + 1) / steps);
    }
    host->AddProgress(16, 1.0f);
    progress.Quit();
    AutoDeleteTimeline(false);
}

// --- Buffer files ----------------------------------------------------------------------------------

int HDRMainWindow::MT_SaveDataBuffer(int count, const QString* files, unsigned char* const* buffers,
                                     const int* widths, const int* heights, const int* bytesPerPixel)
{
    // The leading :: selects the global function. Without it the member would call itself without
    // end.
    return ::MT_SaveDataBuffer(count, files, buffers, widths, heights, bytesPerPixel);
}

// Hands arguments and result through unchanged, like the save above. Nothing is checked or
// allocated here, so the caller must bring arrays that match `count` and buffers that are ready.
int HDRMainWindow::MT_LoadDataBuffer(int count, const QString* files, unsigned char* const* buffers,
                                     const int* widths, const int* heights, const int* bytesPerPixel)
{
    return ::MT_LoadDataBuffer(count, files, buffers, widths, heights, bytesPerPixel);
}
