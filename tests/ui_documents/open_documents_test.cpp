// Opening images and brackets from the dialogs, drops and callers, and the reset to a new document.
#include <QCheckBox>
#include "windows/tools/CToolWindowOpeners.h"
#include "document/CDocument.h"
#include <QGroupBox>
#include <QSignalBlocker>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include "../ui_mainwindow/mainwindow_support.h"
#include "documents_support.h"
#include "fresh_ini.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "windows/crop/CCropWindow.h"
#include "windows/stencil/CStencilPainter.h"
#include "windows/stencil/CStencilView.h"
#include "windows/info/HDRAboutWindow.h"
#include "docks/HDRExifDockwidget.h"
#include "kit/HDRCollapsible.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "preview/HDRImagePreview.h"
#include "kit/HDRDockWidget.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/postprocessing/HDRTonemappingListWidget.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "kit/HDRSlider.h"
#include "kit/GUIBaseWidgets.h"
#include "windows/options/HDROptionsWindow.h"
#include "preview/HDRPreviewLabel.h"
#include "preview/HDRPreviewScrollArea.h"
#include "kit/HDRProgressThread.h"
#include "docks/HDRTimelineDockWidget.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"

namespace
{
using documents_support::CAutoContinue;

// The window's drop handler, as a drop on it ends there.
struct DropTarget : HDRMainWindow
{
    using HDRMainWindow::dropEvent;
};
void DeliverDrop(HDRMainWindow* w, QDropEvent* event)
{
    void (HDRMainWindow::*handler)(QDropEvent*) = &DropTarget::dropEvent;
    (w->*handler)(event);
}

const QString kStreet = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");

// The tests share one window, put back to its start before each (options, RAW development window
// groups, merge presets, counters and tool windows among it).
class Documents : public FreshHome
{
protected:
    static void SetUpTestSuite() { s_window.Build(); }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        ASSERT_TRUE(m_files.isValid());
        m_previewSize = MP_UI_GetPreviewSize();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        MP_UI_SetPreviewSize(0.1f);
        COptions::getInstance()->m_bPreviewMode = true;
        Host()->Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        // The engine starts with the save question on; these tests ask for it where they want it.
        MP_UI_SetAskForSaveProjectMode(0);
        w = s_window.Reset();
        // The counts go to the host's record, which these tests read, instead of "statistic.ini".
        w->m_pHDRStatistic = nullptr;
        w->resize(900, 700);
        w->show();
        AnswerBoxesWith(QStringLiteral("Ok"));
    }
    void TearDown() override
    {
        m_continue.reset();
        s_window.Leave();
        CDialogAnswerer::SetFileAnswerer(nullptr);
        CToolWindowOpeners::SetModalRunner(nullptr);
        MP_UI_SetAskForSaveProjectMode(0);
        FreshHome::TearDown();
        Host()->Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        MP_UI_SetPreviewSize(m_previewSize);
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
    }
    static CHeadlessHostServices* Host() { return static_cast<CHeadlessHostServices*>(HostServices()); }
    // The after-load groups as the RAW development window's controls say.
    static void AfterLoadGroups(bool align, bool displacement, bool optimize, bool deGhost)
    {
        ASSERT_TRUE(g_pRAWDevelopment);
        g_pRAWDevelopment->m_pAlignmentGroupBox->setChecked(align);
        g_pRAWDevelopment->m_pAlignmentDisplacementCheckBox->setChecked(displacement);
        g_pRAWDevelopment->m_pOptimizeGroupBox->setChecked(optimize);
        g_pRAWDevelopment->m_pDeGhostGroupBox->setChecked(deGhost);
    }
    // The statistics counted under this key, summed.
    static double Counted(const char* key)
    {
        double sum = 0.0;
        for (const auto& [name, value] : Host()->Statistics())
            if (name == QLatin1String(key))
                sum += value;
        return sum;
    }
    // A small picture of its own grey level.
    QString Picture(const QString& name, int grey)
    {
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(qRgb(grey, grey, grey));
        const QString path = m_files.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QString Text(const QString& name)
    {
        const QString path = m_files.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture\n");
        return path;
    }
    // Answers the next file dialogs with these files; records the requests.
    void Choose(const QStringList& files)
    {
        CDialogAnswerer::SetFileAnswerer(
            [this, files](const CDialogAnswerer::SFileDialogRequest& request)
            {
                m_requests << request;
                m_seriesAtDialog << (w->Document()->Series() != nullptr);
                return files;
            });
    }
    void Drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        DeliverDrop(w, &event);
    }
    // The loaded images of the document (a single image gets synthetic exposures besides), -1 without one.
    int Images() const { return documents_support::LoadedImages(w); }
    QString ProgressLog() const { return m_continue->Log(); }

    static documents_support::CResettableWindow s_window;
    QTemporaryDir m_files;
    HDRMainWindow* w = nullptr;
    std::unique_ptr<CAutoContinue> m_continue = std::make_unique<CAutoContinue>();
    QList<CDialogAnswerer::SFileDialogRequest> m_requests;
    QList<bool> m_seriesAtDialog;
    float m_previewSize = 0.0f;
    bool m_previewMode = true;
};
documents_support::CResettableWindow Documents::s_window;

TEST_F(Documents, BracketDialogChecksLoadsAndShowsTheMergedPicture)
{
    QStringList files;
    for (const char* n : {"DSC_0092", "DSC_0094", "DSC_0096", "DSC_0098", "DSC_0100", "DSC_0102"})
        files << kStreet + QLatin1String(n) + QStringLiteral(".jpg");
    files.insert(2, Text(QStringLiteral("x.txt")));
    files << Text(QStringLiteral("x.jpg"));
    Choose(files);
    w->loadExposureLatitudeAct->trigger();

    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].eKind, CDialogAnswerer::eOpenFiles);
    EXPECT_EQ(m_requests[0].sCaption, QStringLiteral("Belichtungsreihe laden"));
    EXPECT_EQ(m_requests[0].sFolder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    EXPECT_EQ(m_requests[0].sFilter, w->m_sOpenFileFilter);
    EXPECT_TRUE(ProgressLog().contains(QStringLiteral("x.txt: Datei ist kein Bild")));
    EXPECT_FALSE(ProgressLog().contains(QStringLiteral("x.jpg: Datei ist kein Bild")))
        << "passes by its name";
    ASSERT_EQ(Images(), 6);
    EXPECT_EQ(w->Document()->Series()->m_vecExposures.first()->m_strFilePath.section(QLatin1Char('/'), -1),
              QStringLiteral("DSC_0092.jpg"));
    EXPECT_TRUE(w->IsHDRStage());
    EXPECT_TRUE(w->m_pImagePreview->isVisible());
    EXPECT_FALSE(w->m_pImagePreview->m_Pixmap.isNull());
    EXPECT_EQ(w->m_pImagePreview->m_ImageSize.width(),
              static_cast<int>(w->Document()->Series()->m_uiPreviewWidth));
    EXPECT_EQ(w->m_uiLastLoadCategories, 4u) << "three and the alignment, on in the RAW window's defaults";
    EXPECT_EQ(Counted("m_iExposureSeriesLoaded"), 1.0);
    EXPECT_EQ(Counted("m_iExposureSeriesImagesLoaded"), 8.0);
    EXPECT_EQ(Counted("m_iSeriesHighestImageAmount"), 8.0);
    EXPECT_EQ(Counted("m_iRawDevMotiv0"), 1.0);
    QSettings memory(UserFolder() + QStringLiteral("lastsaveformat.ini"), QSettings::IniFormat);
    EXPECT_EQ(QDir(memory.value(QStringLiteral("lastDialogPath")).toString()).absolutePath(),
              QDir(kStreet).absolutePath());
    w->grab().save(QDir::tempPath() + QStringLiteral("/halvero-loaded-window.png"));

    // The right button shows the unprocessed picture until it is released.
    QWidget* viewport = w->m_pImagePreview->m_pPreviewScrollArea->viewport();
    const QImage result = w->m_pImagePreview->m_Pixmap.toImage();
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(w->m_pImagePreview->m_Pixmap.toImage(), w->GetSourceImage().toImage());
    EXPECT_NE(w->m_pImagePreview->m_Pixmap.toImage(), result);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, QPoint(60, 40));
    EXPECT_EQ(w->m_pImagePreview->m_Pixmap.toImage(), result);

    // The status bar describes the bracket under the pointer.
    w->m_pImagePreview->updateStatusBar(QPoint(0, 0), qRgb(1, 2, 3));
    EXPECT_TRUE(w->m_pImagePreview->m_pImageInfoLabel->text().contains(QStringLiteral(" (+5) - ")));

    // A new document from the start page drops it all.
    w->m_pImagePreview->SetRefreshButtonEnabled(true);
    EXPECT_TRUE(w->newProject());
    EXPECT_EQ(w->Document()->Series(), nullptr);
}

TEST_F(Documents, MoreThanThirtyThreeFilesLoadTheFirstThirtyThree)
{
    QStringList files;
    for (int i = 0; i < 34; ++i)
        files << Picture(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')), 20 + 6 * i);
    w->loadExposureLatitude(files);
    EXPECT_EQ(m_boxTexts, QStringList{QStringLiteral("Es können maximal 33 Bilder geladen werden.")});
    ASSERT_EQ(Images(), 33);
    QStringList loaded;
    for (CExposure* e : w->Document()->Series()->m_vecExposures)
        loaded << e->m_strFilePath;
    loaded.sort();
    EXPECT_EQ(loaded, files.mid(0, 33));
    EXPECT_EQ(Counted("m_iExposureSeriesLoaded"), 0.0) << "caller lists are not counted";
    EXPECT_EQ(Counted("m_iExposureSeriesImagesLoaded"), 0.0);
}

TEST_F(Documents, FailuresLeaveNoDocument)
{
    // No readable file: the check pass says why and nothing loads.
    w->loadExposureLatitude(QStringList{Text(QStringLiteral("x.txt"))});
    EXPECT_EQ(w->Document()->Series(), nullptr);
    EXPECT_TRUE(ProgressLog().contains(QStringLiteral("x.txt: Datei ist kein Bild")));

    // A file that passes by its name but loads as nothing: the empty series goes again.
    w->loadExposureLatitude(QStringList{Text(QStringLiteral("fake.jpg"))});
    EXPECT_EQ(w->Document()->Series(), nullptr);

    // The RAW development command runs its window modally and keeps whether it was left with OK.
    for (QDialog::DialogCode answer : {QDialog::Rejected, QDialog::Accepted})
    {
        CToolWindowOpeners::SetModalRunner([answer](QDialog* d) { d->setResult(answer); });
        ::testing::internal::CaptureStdout();
        w->rawDevelopmentAct->trigger();
        const std::string out = ::testing::internal::GetCapturedStdout();
        const bool accepted = answer == QDialog::Accepted;
        EXPECT_EQ(w->m_bRawDevelopmentAccepted, accepted);
        EXPECT_NE(out.find(accepted ? "rawDevelopment: 1" : "rawDevelopment: 0"), std::string::npos) << out;
    }
}

TEST_F(Documents, SingleImageDialogKeepsTheDocumentUntilAFileIsChosenAndRemembersItsFolder)
{
    const QString first = Picture(QStringLiteral("a.png"), 90);
    Choose(QStringList{first});
    w->loadImageAct->trigger();
    ASSERT_EQ(Images(), 1);
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].eKind, CDialogAnswerer::eOpenFile);
    EXPECT_EQ(m_requests[0].sCaption, QStringLiteral("lumivex halvero Einzelbild laden"));
    EXPECT_EQ(Counted("m_iSingleImagesLoaded"), 1.0);

    // With a document open the dialog comes first; its start folder is the remembered one, and
    // cancelling it keeps the document.
    Choose(QStringList());
    CExposureSeries* open = w->Document()->Series();
    w->loadImageAct->trigger();
    ASSERT_EQ(m_requests.size(), 2);
    EXPECT_TRUE(m_seriesAtDialog.last());
    EXPECT_EQ(QDir(m_requests[1].sFolder).absolutePath(), QDir(m_files.path()).absolutePath());
    EXPECT_EQ(w->Document()->Series(), open) << "cancelled: the document stays";
    EXPECT_EQ(Images(), 1);
    EXPECT_EQ(Counted("m_iSingleImagesLoaded"), 1.0);

    // Handed in by a caller with a clear flag: added to the open document.
    w->loadImage(first, true);
    w->loadImage(Picture(QStringLiteral("b.png"), 160), false);
    EXPECT_EQ(Images(), 2);
}

TEST_F(Documents, TheOptionsDefaultFoldersStartTheOpenDialogsAndAreNotRemembered)
{
    QTemporaryDir series;
    QTemporaryDir singles;
    ASSERT_TRUE(series.isValid() && singles.isValid());
    const QString memoryFile = UserFolder() + QStringLiteral("lastsaveformat.ini");
    const QString picture = Picture(QStringLiteral("a.png"), 90);
    struct SCase
    {
        QAction* action;
        HDROptionsWindow::EPaths kind;
        QString folder;
    };
    const SCase cases[] = {{w->loadExposureLatitudeAct, HDROptionsWindow::ePathSeries, series.path()},
                           {w->loadImageAct, HDROptionsWindow::ePathSingle, singles.path()}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.folder.toStdString());
        QFile::remove(memoryFile);
        // Only the kind's own row counts: the other rows name other folders.
        for (int kind = 0; kind < HDROptionsWindow::ePathCount; ++kind)
            w->m_pOptionsWindow->m_pPathLineEdit[kind]->setText(kind == c.kind ? c.folder
                                                                               : m_files.path() + QStringLiteral("/x"));
        m_requests.clear();
        Choose(QStringList{picture});
        c.action->trigger();
        ASSERT_EQ(m_requests.size(), 1);
        EXPECT_EQ(m_requests[0].sFolder, c.folder);
        EXPECT_GE(Images(), 1);
        EXPECT_FALSE(CFreshIni(memoryFile)->contains(QStringLiteral("lastDialogPath")))
            << "a default folder of the options wins: the chosen one is not remembered";

        // A row naming no folder gives the current folder; an empty row gives the remembered one back.
        w->m_pOptionsWindow->m_pPathLineEdit[c.kind]->setText(m_files.path() + QStringLiteral("/gone"));
        Choose(QStringList());
        c.action->trigger();
        ASSERT_EQ(m_requests.size(), 2);
        EXPECT_EQ(m_requests[1].sFolder, QDir::current().absolutePath());
        w->m_pOptionsWindow->m_pPathLineEdit[c.kind]->clear();
        Choose(QStringList{picture});
        c.action->trigger();
        ASSERT_EQ(m_requests.size(), 3);
        EXPECT_EQ(m_requests[2].sFolder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        EXPECT_EQ(QDir(FreshIniValue(memoryFile, QStringLiteral("lastDialogPath")).toString()).absolutePath(),
                  QDir(m_files.path()).absolutePath());
    }
    for (int kind = 0; kind < HDROptionsWindow::ePathCount; ++kind)
        w->m_pOptionsWindow->m_pPathLineEdit[kind]->clear();
}

TEST_F(Documents, AnsweringNoToTheSaveQuestionLosesNothingUntilNewImagesLoad)
{
    // A changed document, the save question on: the menu's open commands.
    const QString first = Picture(QStringLiteral("a.png"), 90);
    w->loadImage(first, true);
    ASSERT_EQ(Images(), 1);
    MP_UI_SetAskForSaveProjectMode(1);
    w->saveProjectAct->setEnabled(true);
    CExposureSeries* open = w->Document()->Series();
    AnswerBoxesWith(QStringLiteral("Nein"));
    for (QAction* command : {w->loadExposureLatitudeAct, w->loadImageAct})
    {
        // Cancelled dialog: nothing asked, nothing changed.
        Choose(QStringList());
        m_boxTexts.clear();
        command->trigger();
        EXPECT_TRUE(m_seriesAtDialog.last()) << command->text().toStdString();
        EXPECT_EQ(w->Document()->Series(), open);
        EXPECT_EQ(Images(), 1);
        EXPECT_TRUE(m_boxTexts.isEmpty()) << m_boxTexts.join(QLatin1Char('|')).toStdString();
        // A chosen file that is no picture: the check says so; the document stays.
        Choose(QStringList{Text(QStringLiteral("n.txt"))});
        command->trigger();
        EXPECT_EQ(w->Document()->Series(), open);
        EXPECT_EQ(Images(), 1);
    }
    // Real new files: the question comes, "Nein" closes the old document and the new one loads.
    Choose(QStringList{Picture(QStringLiteral("b.png"), 120), Picture(QStringLiteral("c.png"), 200)});
    m_boxTexts.clear();
    w->loadExposureLatitudeAct->trigger();
    EXPECT_EQ(m_boxTexts.size(), 1) << m_boxTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Images(), 2);
}

TEST_F(Documents, ALaterStartsImagesOpenAsANewDocumentAfterTheSaveQuestion)
{
    const QString open = Picture(QStringLiteral("open.png"), 90);
    w->loadImage(open, true);
    ASSERT_EQ(Images(), 1);
    w->NotifyDocumentChanged();
    ASSERT_TRUE(w->saveProjectAct->isEnabled());
    // Upright pictures of another size than the open bracket.
    QStringList upright;
    for (const char* name : {"up1.png", "up2.png"})
    {
        QImage image(16, 24, QImage::Format_RGB32);
        image.fill(qRgb(140, 140, 140));
        upright << m_files.path() + QLatin1Char('/') + QLatin1String(name);
        ASSERT_TRUE(image.save(upright.last()));
    }
    const QString message = upright.join(QChar(0));

    // Unsaved work is asked for first: "Abbrechen" keeps the open bracket as it was.
    MP_UI_SetAskForSaveProjectMode(1);
    AnswerBoxesWith(QStringLiteral("Abbrechen"));
    CExposureSeries* before = w->Document()->Series();
    w->receiveMessage(message);
    EXPECT_EQ(w->Document()->Series(), before);
    EXPECT_EQ(Images(), 1);
    ASSERT_EQ(m_boxTexts.size(), 1);
    EXPECT_EQ(m_boxTexts[0], QStringLiteral("Das aktuelle Projekt wurde verändert. Wollen Sie es vorher speichern?"));
    EXPECT_EQ(MP_UI_GetAskForSaveProjectMode(), 1);

    // "Nein": the two open as the new document.
    m_boxTexts.clear();
    AnswerBoxesWith(QStringLiteral("Nein"));
    w->receiveMessage(message);
    EXPECT_EQ(m_boxTexts.size(), 1);
    ASSERT_EQ(Images(), 2);
    for (const CExposure* e : w->Document()->Series()->m_vecExposures)
        EXPECT_NE(e->m_strFilePath, open);
}

TEST_F(Documents, DropsByKind)
{
    const QString project = m_files.path() + QStringLiteral("/work.lumivexProject");
    Drop({QUrl::fromLocalFile(project)});
    EXPECT_TRUE(w->m_listHookCalls.contains(QStringLiteral("openProject: ") + project));
    EXPECT_EQ(Counted("m_iDragDropLoadProject"), 1.0);
    // It does not exist: refused with the warning of an incomplete project.
    ASSERT_EQ(m_boxTexts.size(), 1);
    EXPECT_TRUE(m_boxTexts[0].startsWith(QString::fromUtf8("Projektdateien unvollständig."))) << m_boxTexts[0].toStdString();
    m_boxTexts.clear();

    // Another letter case is no project: an image that fails the check.
    Drop({QUrl::fromLocalFile(Text(QStringLiteral("work.LUMIVEXPROJECT")))});
    EXPECT_EQ(w->Document()->Series(), nullptr);
    EXPECT_TRUE(ProgressLog().contains(QStringLiteral("work.LUMIVEXPROJECT: Datei ist kein Bild")));
    EXPECT_EQ(Counted("m_iDragDropLoadImage"), 1.0);

    // A folder and a URL without a local file get the same warning.
    Drop({QUrl::fromLocalFile(m_files.path())});
    Drop({QUrl(QStringLiteral("https://example.org/a.jpg"))});
    EXPECT_EQ(m_boxTexts, QStringList(2, QStringLiteral("Bilder oder Projedateien laden.")));
    EXPECT_EQ(Counted("m_iDragDropLoadFolder"), 2.0);
    EXPECT_EQ(w->Document()->Series(), nullptr);

    // Several files: one bracket.
    Drop({QUrl::fromLocalFile(Picture(QStringLiteral("a.png"), 60)),
          QUrl::fromLocalFile(Picture(QStringLiteral("b.png"), 180))});
    EXPECT_EQ(Images(), 2);
    EXPECT_EQ(Counted("m_iDragDropLoadSeries"), 1.0);
    EXPECT_EQ(Counted("m_iExposureSeriesImagesLoaded"), 2.0);

    // A drop without addresses is not taken.
    QMimeData text;
    text.setText(QStringLiteral("words"));
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    DeliverDrop(w, &event);
    EXPECT_FALSE(event.isAccepted());
}

TEST_F(Documents, LoadCountsTheSwitchedOnAfterLoadGroups)
{
    AfterLoadGroups(true, true, true, true);
    // Tiny images: no alignment or de-ghosting has anything to do.
    w->loadExposureLatitude(QStringList{Picture(QStringLiteral("a.png"), 100)});
    EXPECT_EQ(w->m_uiLastLoadCategories, 6u);
    AfterLoadGroups(true, false, true, true);
    w->loadExposureLatitude(QStringList{Picture(QStringLiteral("b.png"), 100)});
    EXPECT_EQ(w->m_uiLastLoadCategories, 5u) << "alignment without a kind checked";
}

TEST_F(Documents, NewProjectResetsTheWindowToItsStartState)
{
    // Without a document: tool windows close and a hidden interface comes back; the rest stays.
    // An EXIF section the user opened stays open while there is no document to reset.
    w->m_pExifDock->m_apSections[3]->Collapse(true);
    QWidget* const tools[] = {w->m_pCropWindow, w->m_pAboutWindow};
    for (QWidget* tool : tools)
        tool->show();
    w->showFullscreenAct->setEnabled(true);
    w->showFullscreenAct->trigger();
    ASSERT_TRUE(w->IsFullscreen());
    EXPECT_TRUE(w->newProject());
    EXPECT_FALSE(w->IsFullscreen());
    for (QWidget* tool : tools)
        EXPECT_FALSE(tool->isVisible());
    EXPECT_TRUE(w->m_pExifDock->m_apSections[3]->IsOpened());

    w->loadExposureLatitude(QStringList{Picture(QStringLiteral("a.png"), 100)});
    ASSERT_EQ(Images(), 1);
    w->Document()->SetExample(true);
    w->Document()->SetProjectPath(QStringLiteral("/p/x.lumivexProject"));
    w->m_strSourcePath = QStringLiteral("/p/source.tif");
    w->m_strExportPath = QStringLiteral("/p/export");
    w->Document()->SetUndoLevel(3);
    w->Document()->SetChangeCount(5);
    w->m_bFitToScreenPending = false;
    w->saveProjectAct->setEnabled(true);

    // Cancelling the save question keeps everything.
    MP_UI_SetAskForSaveProjectMode(1);
    AnswerBoxesWith(QStringLiteral("Abbrechen"));
    EXPECT_FALSE(w->newProject());
    EXPECT_EQ(Images(), 1);
    EXPECT_EQ(w->Document()->ProjectPath(), QStringLiteral("/p/x.lumivexProject"));
    EXPECT_EQ(w->Document()->ChangeCount(), 5);
    AnswerBoxesWith(QStringLiteral("Nein"));

    EXPECT_TRUE(w->m_pExifDock->HasExif()) << "the loaded master is shown";
    const int timelineClears = w->m_pTimelineDock->m_iResetCalls;
    // The post-processing dock's category filter shows every category again.
    HDRPostProcessingDockWidget* post = w->m_pPostProcessingDockWidget;
    post->m_pFilterNoneButton->click();
    post->m_pFilterPanoramaButton->setChecked(true);
    // The stencil painter's set and view switches go with the document.
    w->m_pStencilPainter->m_pStencilLabel->SetStencilData(0, SStencilData());
    w->m_pStencilPainter->SetVariationEnabled(true);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(w->newProject());
    EXPECT_EQ(w->m_pStencilPainter->GetNumStencils(), 0u);
    EXPECT_FALSE(w->m_pStencilPainter->IsVariationEnabled());
    for (QPushButton* category : {post->m_pFilterEnhanceButton, post->m_pFilterGeometryButton,
                                  post->m_pFilterExposureButton, post->m_pFilterColorizeButton,
                                  post->m_pFilterSmoothButton, post->m_pFilterArtisticButton})
        EXPECT_TRUE(category->isChecked());
    for (int i = 0; i < post->m_pPostProcessListWidget->count(); ++i)
        EXPECT_FALSE(post->m_pPostProcessListWidget->item(i)->isHidden());
    const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
    EXPECT_TRUE(out.contains(QStringLiteral("m_pPresetsDockWidget->ResetAllPresets() -> ")))
        << out.toStdString();
    EXPECT_EQ(w->Document()->Series(), nullptr);
    EXPECT_FALSE(w->Document()->IsExample());
    EXPECT_TRUE(w->Document()->ProjectPath().isEmpty());
    EXPECT_TRUE(w->m_strSourcePath.isEmpty());
    EXPECT_TRUE(w->m_strExportPath.isEmpty());
    EXPECT_TRUE(w->m_bFitToScreenPending);
    EXPECT_EQ(w->Document()->UndoLevel(), -1);
    EXPECT_EQ(w->Document()->ChangeCount(), 0);
    for (QAction* a : {w->saveProjectAct, w->saveProjectAsAct, w->setUndoAct, w->getUndoAct, w->timelineAct,
                       w->frameColorAct})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(w->m_pInfoDockWidgetStart->isVisible());
    EXPECT_TRUE(w->m_pInfoDockWidget->isHidden());
    EXPECT_TRUE(w->m_pExposureSeriesDock->isHidden());
    EXPECT_TRUE(w->m_pImagePreview->isHidden());
    // The EXIF dock dropped the old document's record and opened its default sections again.
    EXPECT_FALSE(w->m_pExifDock->HasExif());
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(w->m_pExifDock->m_apSections[s]->IsOpened(), s < 2) << s;
    EXPECT_EQ(w->m_pTimelineDock->m_iResetCalls, timelineClears + 1);
    EXPECT_EQ(MP_UI_GetHeatmapMode(), 0);
    EXPECT_TRUE(w->toolBar->actions().contains(w->loadImageAct));
}

TEST_F(Documents, ResetOfTheMergeAlgorithmsFollowsTheOption)
{
    HDROperatorDockWidget* dock = w->m_pHDROperatorDock;
    for (bool reset : {true, false})
    {
        SCOPED_TRACE(reset);
        w->m_pOptionsWindow->m_pResetHDRAlgorithmsCheckBox->setChecked(reset);
        w->loadExposureLatitude(QStringList{Picture(QStringLiteral("a.png"), 100)});
        ASSERT_EQ(Images(), 1);
        {
            const QSignalBlocker b0(dock->m_pPresetsComboBox), b1(dock->m_pDepthmapSmoothSlider),
                b2(dock->m_pDepthmapInvertButton);
            dock->m_pPresetsComboBox->setCurrentIndex(2);
            dock->m_pDepthmapSmoothSlider->SetValueF(0.8f);
            dock->m_pDepthmapInvertButton->setChecked(true);
        }
        // The exposure dock's weight preset goes back to "equal" with the merge algorithms.
        w->m_pExposureSeriesDock->ResetPresetToIndex(3);
        EXPECT_TRUE(w->newProject());
        EXPECT_EQ(dock->m_pPresetsComboBox->currentIndex(), reset ? 4 : 2);
        EXPECT_EQ(w->m_pExposureSeriesDock->m_pPresetComboBox->currentIndex(), reset ? 1 : 3);
        // The depth map resets anyway.
        EXPECT_EQ(dock->m_pDepthmapSmoothSlider->GetValueF(), 0.5f);
        EXPECT_FALSE(dock->m_pDepthmapInvertButton->isChecked());
        EXPECT_FALSE(dock->GetDepthMapInverted());
    }
}
} // namespace
