// The main window's undo points: setting a point (the project, its preview, thumbnail and time stamp
// in one commit), taking the newest back, opening any point, the level's action and icon, and the
// automatic deletion within the options' limits.
#include "mainwindow/HDRMainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include "services/CDialogAnswerer.h"
#include "kit/HDRProgressThread.h"
#include "docks/HDRTimelineDockWidget.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "windows/options/HDROptionsWindow.h"
#include "document/CDocument.h"
#include "project/CUndoPoint.h"
#include "host/IHostServices.h"
#include "MP_calc.h"

#include <cstdio>

namespace HDRMainWindow_undo
{
// The counts of the options' "maximale Undo-Stufen" ("1", "5", "10", "20", "50", "beliebig").
constexpr int kUndoMaxCounts[] = {1, 5, 10, 20, 50, 134217727};

int UndoMaxCount(const HDROptionsWindow* options)
{
    const int index = options ? options->GetUndoMaxAmountIndex() : 5;
    constexpr int rows = static_cast<int>(sizeof(kUndoMaxCounts) / sizeof(kUndoMaxCounts[0]));
    return kUndoMaxCounts[index >= 0 && index < rows ? index : rows - 1];
}

double UndoMinFreeGB(const HDROptionsWindow* options)
{
    return options ? options->GetUndoSafetyGB() : 0.0;
}

// The icon of "Undopunkt holen" tells how many points there are.
QString UndoLevelIconName(int level)
{
    if (level < 0)
        return QStringLiteral("UndoLaden");
    if (level >= 10)
        return QStringLiteral("UndoLaden10p");
    return QString::asprintf("UndoLaden%02d", level + 1);
}
} // namespace HDRMainWindow_undo

using namespace HDRMainWindow_undo;

void HDRMainWindow::setUndoLevel(int level)
{
    m_pDocument->SetUndoLevel(level);
}

void HDRMainWindow::ShowUndoLevel(int level)
{
    if (!getUndoAct)
        return;
    getUndoAct->setEnabled(level >= 0);
    getUndoAct->setIcon(QIcon::fromTheme(UndoLevelIconName(level)));
}

void HDRMainWindow::GetTimeLineImageSize(int* width, int* height) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    *width = screen ? screen->geometry().width() / 3 : 0;
    *height = *width * 3 / 4;
}

void HDRMainWindow::SaveUndo()
{
    // Without a document there is nothing to come back to.
    if (!Series())
        return;
    const bool saveEnabled = saveProjectAct && saveProjectAct->isEnabled();

    // The preview, thumbnail and time stamp are made first: they go into the project's commit.
    int width = 0, height = 0, tw = 0, th = 0;
    m_pDocument->FinishRenders();
    const unsigned short* result = GetActualResultBuffer(&width, &height);
    GetTimeLineImageSize(&tw, &th);
    const CUndoPoint::SPictures pictures = CUndoPoint::MakePictures(
        result, width, height, tw, th, MP_UI_GetBackgroundColor(), CUndoPoint::StampText(QDateTime::currentDateTime()));

    bool saved = false;
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::OpenCategory(9, false);
        HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Projekt speichern"));
        HDRProgressThread::AddMessage(9, 0.001f);
        const bool postProcessing = !(m_pExposureSeriesDock && m_pExposureSeriesDock->isVisible());
        m_pDocument->SetUndoFolder(m_sUserDataPath);
        QString problem;
        saved = m_pDocument->SaveUndoPoint(postProcessing, pictures, &problem);
        if (saved)
            HDRProgressThread::AddMessage(9, 1.0f);
        else
        {
            // Every way a point can fail is told, whatever else was posted on the way.
            const QString text = tr("Der Undo-Punkt wurde nicht gesetzt.") +
                                 (problem.isEmpty() ? QString() : QLatin1Char(' ') + problem);
            std::printf("%s\n", qPrintable(text));
            std::fflush(stdout);
            HostServices()->AddMessage(9, text, 2, -1.0f);
        }
    }
    // A point whose picture could not be made is listed all the same, without its thumbnail.
    if (saved && m_pTimelineDock)
        m_pTimelineDock->AddItem(pictures.bValid ? pictures.vecThumbnail.data() : nullptr, CUndoPoint::kThumbWidth,
                                 CUndoPoint::kThumbHeight,
                                 m_pDocument->UndoLevel(), pictures.strStamp, true);
    if (saveProjectAct)
        saveProjectAct->setEnabled(saveEnabled);
    CountUsage("m_iUndoSaved");
    updateWindowTitle();
}

bool HDRMainWindow::RestoreTimeline(int n)
{
    const QString projectPath = m_pDocument->ProjectPath();
    const bool example = m_pDocument->IsExample();
    const bool saveEnabled = saveProjectAct && saveProjectAct->isEnabled();
    const QString folder = CUndoPoint::Folder(m_sUserDataPath, n);
    // The point is read through its folder as it stands, never through a link at its name.
    const CUndoPoint::COpenFolder pointFolder(folder, false);
    const QString at = pointFolder.IsOpen() ? pointFolder.Path() : folder;
    const QString path = CUndoPoint::ProjectPath(at);

    // The point is checked before anything of the open document is given up.
    CProjectFile::SCheck check;
    if (pointFolder.Exists() && !pointFolder.IsOpen())
    {
        check.eResult = CProjectFile::ECheck::Damaged;
        check.strProblem = pointFolder.Problem();
        check.strFile = folder;
    }
    else
    {
        CUndoPoint::Recover(folder);
        check = CProjectFile::Check(path);
        // Paths are told by the folder's own name.
        if (check.strFile == at || check.strFile.startsWith(at + QLatin1Char('/')))
            check.strFile = folder + check.strFile.mid(at.size());
    }
    if (check.eResult != CProjectFile::ECheck::Ok)
    {
        if (m_pTimelineDock)
            m_pTimelineDock->m_bLoadingUndo = false;
        ShowProjectRefusal(check);
        return false;
    }

    const bool ask = m_pDocument->AsksForSave();
    m_pDocument->SetAskForSave(false);
    const int level = m_pDocument->UndoLevel();
    const int lastIndex = m_pTimelineDock ? m_pTimelineDock->m_iLastIndex : -1;

    // newProject resets the timeline, which keeps its entries while its loading flag is set.
    newProject();
    const bool opened = OpenProjectAt(path);

    if (m_pTimelineDock)
    {
        m_pTimelineDock->m_iLastIndex = lastIndex;
        m_pTimelineDock->m_bLoadingUndo = false;
    }
    m_pDocument->SetUndoLevel(level);
    m_pDocument->SetAskForSave(ask);
    if (getUndoAct)
        getUndoAct->setEnabled(true);
    if (saveProjectAct)
        saveProjectAct->setEnabled(saveEnabled);
    CountUsage("m_iUndoLoaded");

    // The document keeps the user's project file (and its example mark), never the undo project.
    m_pDocument->SetProjectPath(projectPath);
    m_pDocument->SetExample(example);
    updateWindowTitle();
    if (m_pTimelineDock)
        m_pTimelineDock->SetTitle();
    return opened;
}

void HDRMainWindow::TakeBackNewestUndoPoint()
{
    const int level = m_pDocument->UndoLevel();
    if (level < 0 || !m_pTimelineDock)
        return;
    m_pTimelineDock->m_bLoadingUndo = true;
    // Only a point that opened is deleted.
    if (RestoreTimeline(level))
        m_pTimelineDock->DeleteItem(level);
}

void HDRMainWindow::AutoDeleteTimeline(bool ask)
{
    NoteHook("AutoDeleteTimeline");
    if (!m_pTimelineDock)
        return;
    const int amount = m_pTimelineDock->GetAutoDeleteAmount(UndoMaxCount(m_pOptionsWindow), UndoMinFreeGB(m_pOptionsWindow));
    if (amount < 1)
        return;
    if (ask && SafetyQuestions())
    {
        HDRMessageBox box(this, QMessageBox::Question, tr("Undo-Speicherplatz"),
                          tr("Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die "
                             "Undo-Punkte automatisch bereinigen lassen?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.SetYesIsStandardButton();
        CDialogAnswerer::ExecMessageBox(&box);
        if (!box.YesClicked())
            return;
    }
    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(17, false);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Undo-Daten bereinigen"));
    m_pTimelineDock->AutoDeleteCheck(UndoMaxCount(m_pOptionsWindow), UndoMinFreeGB(m_pOptionsWindow), amount);
}
