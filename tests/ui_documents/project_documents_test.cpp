// Project files through the main window: save as, open, examples, damaged projects, recovery and the
// undo points a project brings, with the dialogs and boxes answered.
#include <QAction>
#include "document/CDocument.h"
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "../ui_mainwindow/mainwindow_support.h"
#include "documents_support.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "project/CProjectFile.h"
#include "settings/ShownNames.h"
#include "docks/HDRTimelineDockWidget.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "mainwindow/CEditorHostServices.h"
#include "kit/HDRProgressThread.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "kit/HDRSlider.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "../support/window_grab_support.h"

namespace project_documents_test
{
using documents_support::CAutoContinue;
using documents_support::ReadAll;
using documents_support::SeriesDataOf;
using documents_support::SSeriesData;

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// The window's services that also keep a record of the progress posts.
class CRecordingHost : public CEditorHostServices
{
public:
    void AddMessage(int category, const QString& text, int level, float progress) override
    {
        CHeadlessHostServices::AddMessage(category, text, level, progress);
        CEditorHostServices::AddMessage(category, text, level, progress);
    }
    void AddProgress(int category, float progress) override
    {
        CHeadlessHostServices::AddProgress(category, progress);
        CEditorHostServices::AddProgress(category, progress);
    }
    void OpenCategory(int category, bool closeSet) override
    {
        CHeadlessHostServices::OpenCategory(category, closeSet);
        CEditorHostServices::OpenCategory(category, closeSet);
    }
    void SetTitle(const QString& title) override
    {
        CHeadlessHostServices::SetTitle(title);
        CEditorHostServices::SetTitle(title);
    }
};

// The tests share one window, put back to its start before each; the one about starts lets it go and
// builds windows of its own.
class Projects : public FreshHome
{
protected:
    static void SetUpTestSuite() { s_window.Build(); }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        ASSERT_TRUE(m_files.isValid());
        QDir().mkpath(UserFolder());
        m_previewSize = MP_UI_GetPreviewSize();
        MP_UI_SetPreviewSize(0.1f);
        MP_UI_SetBufferCompressionMode(1);
        // The engine starts with the save question on; these tests ask for it where they want it (an
        // example opened over a document was refused when this test ran alone).
        MP_UI_SetAskForSaveProjectMode(0);
        w = s_window.Reset();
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
        HDRMainWindow::SetExampleFolder(QString());
        FreshHome::TearDown();
        MP_UI_SetPreviewSize(m_previewSize);
        MP_UI_SetBufferCompressionMode(0);
        static_cast<CHeadlessHostServices*>(HostServices())->Clear();
    }
    void LoadBracket()
    {
        w->loadExposureLatitude(SampleBracket(), true);
        ASSERT_NE(w->Document()->Series(), nullptr);
        ASSERT_EQ(w->Document()->Series()->m_vecExposures.size(), 3);
    }
    // Answers the next file dialogs with this path; records their captions.
    void Choose(const QString& path)
    {
        CDialogAnswerer::SetFileAnswerer([this, path](const CDialogAnswerer::SFileDialogRequest& r) {
            m_captions << r.sCaption;
            return path.isEmpty() ? QStringList() : QStringList{path};
        });
    }
    QString SaveAs(const QString& name)
    {
        Choose(m_files.filePath(name));
        w->saveProjectAsAct->trigger();
        return w->Document()->ProjectPath();
    }
    static double Counted(const char* key)
    {
        double sum = 0.0;
        for (const auto& [name, value] : static_cast<CHeadlessHostServices*>(HostServices())->Statistics())
            if (name == QLatin1String(key))
                sum += value;
        return sum;
    }
    QMap<QString, QByteArray> Snapshot() const
    {
        QMap<QString, QByteArray> m;
        QDirIterator it(m_files.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const QString f = it.next();
            m.insert(f, ReadAll(f));
        }
        return m;
    }

    // The open's merges and renders ended, and what they posted delivered.
    void Settle()
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            w->Document()->FinishMerge();
            w->Document()->FinishRenders();
            QApplication::processEvents();
        }
    }
    // The open project as saved: no "*" in the title, nothing to save, and closing asks nothing.
    void ExpectUnchanged(const QString& project)
    {
        Settle();
        EXPECT_FALSE(w->saveProjectAct->isEnabled());
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - ") + project))
            << w->windowTitle().toStdString();
        const int ask = MP_UI_GetAskForSaveProjectMode();
        MP_UI_SetAskForSaveProjectMode(1);
        m_boxTexts.clear();
        EXPECT_EQ(w->askToSaveProject(false), 0);
        EXPECT_TRUE(m_boxTexts.isEmpty()) << m_boxTexts.join(QLatin1Char('\n')).toStdString();
        MP_UI_SetAskForSaveProjectMode(ask);
    }

    static documents_support::CResettableWindow s_window;
    QTemporaryDir m_files;
    HDRMainWindow* w = nullptr;
    std::unique_ptr<CAutoContinue> m_continue = std::make_unique<CAutoContinue>();
    QStringList m_captions;
    float m_previewSize = 0.0f;
};
documents_support::CResettableWindow Projects::s_window;
} // namespace project_documents_test

using namespace project_documents_test;

TEST_F(Projects, SaveAsAndOpenRoundTrip)
{
    LoadBracket();
    w->m_pExposureSeriesDock->setVisible(false); // the post-processing stage
    HDRSlider* sigmoid = w->m_pHDROperatorDock->GetSigmoidSlider();
    sigmoid->SetValueF(0.3f);
    const float savedSigmoid = sigmoid->GetValueF();
    const QString work = SaveAs(QStringLiteral("Work"));
    EXPECT_EQ(work, m_files.filePath("Work.lumivexProject"));
    EXPECT_EQ(m_captions.value(0), QStringLiteral("Projekt speichern"));
    EXPECT_EQ(Counted("m_iProjectsSaved"), 1.0);
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_TRUE(QFileInfo(m_files.filePath("Work.lumivexdata/CMap0002.dat")).isFile());
    {
        QSettings s(work, QSettings::IniFormat);
        EXPECT_EQ(s.value("Version").toInt(), 300);
        EXPECT_EQ(s.value("SaveMode").toInt(), 8);
        EXPECT_FALSE(s.value("IsActualProjectUndo").toBool());
        EXPECT_TRUE(s.value("PostProcessing").toBool());
    }
    const SSeriesData saved = SeriesDataOf(w->Document()->Series());
    EXPECT_EQ(SaveAs(QStringLiteral("Work.LUMIVEXPROJECT")), m_files.filePath("Work.LUMIVEXPROJECT.lumivexProject"));
    SaveAs(QStringLiteral("My.Work"));
    EXPECT_TRUE(QFileInfo(m_files.filePath("My.Work.lumivexdata")).isDir());

    // Open through the dialog over the open document, whose merge settings differ by then.
    sigmoid->SetValueF(0.8f);
    m_captions.clear();
    Choose(work);
    ::testing::internal::CaptureStdout();
    w->openProjectAct->trigger();
    const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(m_captions, QStringList{QStringLiteral("Projekt laden")});
    EXPECT_TRUE(out.contains(QStringLiteral("Loading with Mode: 8"))) << out.toStdString();
    ASSERT_NE(w->Document()->Series(), nullptr);
    EXPECT_TRUE(SeriesDataOf(w->Document()->Series()) == saved);
    EXPECT_FLOAT_EQ(sigmoid->GetValueF(), savedSigmoid) << "the merge dock's settings come back";
    EXPECT_EQ(w->Document()->ProjectPath(), work);
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_FALSE(w->m_pExposureSeriesDock->isVisible()) << "opens in the post-processing stage";
    EXPECT_TRUE(w->windowTitle().endsWith(work)) << w->windowTitle().toStdString();

    // Without "SaveMode" the buffers are read with the stage set 3; a cancelled dialog still counts.
    WriteAll(work, ReadAll(work).replace("SaveMode=8\n", ""));
    ::testing::internal::CaptureStdout();
    w->openProject(work);
    EXPECT_TRUE(QString::fromStdString(::testing::internal::GetCapturedStdout())
                    .contains(QStringLiteral("Loading with Mode: 3")));
    const double loaded = Counted("m_iProjectsLoaded");
    Choose(QString());
    w->openProjectAct->trigger();
    EXPECT_EQ(Counted("m_iProjectsLoaded"), loaded + 1.0);
    EXPECT_NE(w->Document()->Series(), nullptr) << "a cancelled dialog keeps the document";

    // Closing with unsaved work: "Ja" saves the project, and the window closes once it was written.
    QFile::remove(work);
    w->saveProjectAct->setEnabled(true);
    MP_UI_SetAskForSaveProjectMode(1);
    AnswerBoxesWith(QStringLiteral("Ja"));
    // The window refuses to close while a render is under way; the sigmoid change above starts one.
    const auto idle = [] { return MP_UI_GetIsCalculatingMode() != 1 && MP_UI_GetAnimMode() != 1; };
    static_cast<void>(QTest::qWaitFor(idle, 60000));
    EXPECT_TRUE(w->close());
    MP_UI_SetAskForSaveProjectMode(0);
    EXPECT_TRUE(QFile::exists(work));
}

// "Projekt speichern unter..." asks about the file that stands at the project's name once the dialog
// has closed (the dialog does not ask), and replaces that very file only: a file that comes as the
// dialog closes or while the project is written is asked about and kept on "Nein"; a link, a folder
// or a FIFO that takes the confirmed file's place is never written through, and the user is told.
TEST_F(Projects, SaveAsReplacesOnlyTheFileTheUserWasAskedAbout)
{
    LoadBracket();
    const QString project = m_files.filePath(QStringLiteral("Work.lumivexProject"));
    const QByteArray projectName = QFile::encodeName(project);
    const QByteArray other("another program's file");
    const auto put = [&]
    {
        const QString side = m_files.filePath(QStringLiteral("side"));
        WriteAll(side, other);
        ::rename(QFile::encodeName(side).constData(), projectName.constData());
    };
    const QString question =
        QStringLiteral("Die Datei %1 ist schon vorhanden. Soll sie ersetzt werden?").arg(QDir::toNativeSeparators(project));
    enum EWhen
    {
        eAsTheDialogCloses, // the file answerer puts it there as it returns
        eWhileWritten       // at the project save's first file operation
    };
    const auto told = [&](const char* reason)
    { return QStringLiteral("%1 wird nicht geschrieben: %2").arg(ShownNames::Path(project), QString::fromUtf8(reason)); };
    const struct
    {
        const char* what;
        bool standsBefore;                // the user's own project file stood at the name
        EWhen when;
        std::function<void()> arrive;     // what takes the name
        QStringList answers;              // to the boxes, in their order
        QStringList boxes;                // the texts expected
        bool saved;
        QByteArray kept;                  // the file at the name afterwards; empty: the saved project
    } cases[] = {
        {"a file as the dialog closes, Nein", false, eAsTheDialogCloses, put, {"Nein"}, {question}, false, other},
        {"a file as the dialog closes, Ja", false, eAsTheDialogCloses, put, {"Ja"}, {question}, true, {}},
        {"a file while written, Nein", false, eWhileWritten, put, {"Nein"}, {question}, false, other},
        {"a file while written, Ja", false, eWhileWritten, put, {"Ja"}, {question}, true, {}},
        {"the confirmed file taken over while written, Nein", true, eWhileWritten, put, {"Ja", "Nein"},
         {question, question}, false, other},
        {"the confirmed file replaced by a link to it", true, eWhileWritten,
         [&] {
             QFile::rename(project, m_files.filePath(QStringLiteral("moved")));
             ::symlink("moved", projectName.constData());
         },
         {"Ja", "Ok"}, {question, told("ein symbolischer Verweis, keine gewöhnliche Datei")}, false, {}},
        {"the confirmed file replaced by a folder", true, eWhileWritten,
         [&] {
             QFile::remove(project);
             QDir().mkdir(project);
         },
         {"Ja", "Ok"}, {question, told("ein Ordner, keine Datei")}, false, {}},
        {"the confirmed file replaced by a FIFO", true, eWhileWritten,
         [&] {
             QFile::remove(project);
             ::mkfifo(projectName.constData(), 0600);
         },
         {"Ja", "Ok"}, {question, told("eine Pipe (FIFO), keine gewöhnliche Datei")}, false, {}},
    };
    const QByteArray mine("the user's own project");
    QStringList answers;
    CDialogAnswerer::SetBoxAnswerer(
        [&](QMessageBox* box)
        {
            m_boxTexts << box->text();
            const QString caption = answers.isEmpty() ? QStringLiteral("Nein") : answers.takeFirst();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption)
                    button->click();
            return 0;
        });
    const std::function<void()>* arrival = nullptr;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QFile::remove(project);
        QDir().rmdir(project);
        QFile::remove(m_files.filePath(QStringLiteral("moved")));
        if (c.standsBefore)
            WriteAll(project, mine);
        w->Document()->SetProjectPath(QString());
        m_boxTexts.clear();
        answers = c.answers;
        arrival = &c.arrive;
        CDialogAnswerer::SetFileAnswerer(
            [&](const CDialogAnswerer::SFileDialogRequest&)
            {
                if (c.when == eAsTheDialogCloses)
                    (*std::exchange(arrival, nullptr))();
                return QStringList{m_files.filePath(QStringLiteral("Work"))};
            });
        CProjectCommit::sm_fileOperationHook = [&]
        {
            if (arrival && c.when == eWhileWritten)
                (*std::exchange(arrival, nullptr))();
        };
        w->saveProjectAsAct->trigger();
        CProjectCommit::sm_fileOperationHook = nullptr;
        EXPECT_EQ(arrival, nullptr) << "it came";
        EXPECT_EQ(m_boxTexts, c.boxes);
        EXPECT_EQ(w->Document()->ProjectPath(), c.saved ? project : QString());
        const QFileInfo at(project);
        if (c.saved)
        {
            QSettings s(project, QSettings::IniFormat);
            EXPECT_EQ(s.value("Version").toInt(), 300);
        }
        else if (!c.kept.isEmpty())
        {
            EXPECT_EQ(ReadAll(project), c.kept);
        }
        else if (at.isSymLink())
        {
            EXPECT_EQ(ReadAll(m_files.filePath(QStringLiteral("moved"))), mine) << "not written through the link";
        }
        else if (at.isDir())
        {
            EXPECT_TRUE(QDir(project).isEmpty());
        }
        else
        {
            EXPECT_FALSE(at.isFile());
        }
        // No temporary of the save is left beside the project.
        EXPECT_TRUE(QDir(m_files.path()).entryList({QStringLiteral("*.part"), QStringLiteral("*.commit")},
                                                   QDir::AllEntries | QDir::Hidden | QDir::System).isEmpty());
    }
    QFile::remove(project);
    QDir().rmdir(project);
}

// A project opened and left alone is unchanged, through "Projekt öffnen..." as through a later start's
// message (the start argument: see RecoveryAndUndoPoints), once its merge and renders have ended; the
// user's first change afterwards marks it, and closing then asks.
TEST_F(Projects, AnOpenedProjectIsUnchangedUntilTheUserChangesIt)
{
    LoadBracket();
    w->postProcessingAct->trigger();
    // With a film type, which the open restores.
    GUI::CComboBox* films = w->m_pPostProcessingDockWidget->m_pFilmTypeComboBox;
    films->setFocus();
    QTest::keyClick(films, Qt::Key_Down);
    ASSERT_EQ(films->currentIndex(), 2);
    Settle();
    const QString work = SaveAs(QStringLiteral("Work"));
    ASSERT_EQ(work, m_files.filePath("Work.lumivexProject"));
    films->setCurrentIndex(0);
    // Whatever a question asks, nothing is saved.
    AnswerBoxesWith(QStringLiteral("Nein"));
    const struct
    {
        const char* way;
        std::function<void()> open;
    } ways[] = {
        {"Projekt öffnen...",
         [&]
         {
             Choose(work);
             w->openProjectAct->trigger();
         }},
        {"a later start's message", [&] { w->receiveMessage(work); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.way);
        way.open();
        ASSERT_NE(w->Document()->Series(), nullptr);
        ASSERT_EQ(w->Document()->ProjectPath(), work);
        ExpectUnchanged(work);
        EXPECT_EQ(films->currentIndex(), 2);
        // The user's change: no film type, with the keyboard.
        films->setFocus();
        QTest::keyClick(films, Qt::Key_Up);
        ASSERT_EQ(films->currentIndex(), 0);
        Settle();
        EXPECT_TRUE(w->saveProjectAct->isEnabled());
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - *") + work))
            << w->windowTitle().toStdString();
        MP_UI_SetAskForSaveProjectMode(1);
        m_boxTexts.clear();
        EXPECT_EQ(w->askToSaveProject(false), 0);
        EXPECT_EQ(m_boxTexts, QStringList{QStringLiteral(
                                  "Das aktuelle Projekt wurde verändert. Wollen Sie es vorher speichern?")});
        MP_UI_SetAskForSaveProjectMode(0);
    }
    films->setCurrentIndex(0);
}

// The project dialogs open in a folder that is there: with nothing remembered the bracket's own folder,
// else the home folder, never the root; a remembered folder that is gone gives way the same. A project
// file chosen in the single-image dialog opens as a project.
TEST_F(Projects, DialogsStartInAnExistingFolderAndTheSingleImageDialogOpensAProject)
{
    QVector<CDialogAnswerer::SFileDialogRequest> requests;
    QString answer;
    CDialogAnswerer::SetFileAnswerer([&](const CDialogAnswerer::SFileDialogRequest& r) {
        requests << r;
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    });
    w->openProjectAct->trigger();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(QFileInfo(requests[0].sFolder).isDir()) << requests[0].sFolder.toStdString();
    EXPECT_NE(QDir(requests[0].sFolder).absolutePath(), QStringLiteral("/"));

    LoadBracket();
    const QString bracketFolder = QFileInfo(SampleBracket().first()).absolutePath();
    const QString name = w->Document()->Series()->GetMergedFilename(100);
    w->saveProjectAsAct->trigger();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].sFolder, bracketFolder + QLatin1Char('/') + name);

    // Saved in a folder that goes afterwards: the remembered folder is skipped.
    const QString gone = m_files.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(gone));
    answer = gone + QStringLiteral("/Work");
    w->saveProjectAsAct->trigger();
    const QString project = gone + QStringLiteral("/Work.lumivexProject");
    ASSERT_TRUE(QFile::exists(project));
    answer.clear();
    w->openProjectAct->trigger();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[3].sFolder, gone) << "the remembered folder";
    const QString kept = m_files.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().rename(gone, kept));
    w->openProjectAct->trigger();
    ASSERT_EQ(requests.size(), 5);
    EXPECT_EQ(requests[4].sFolder, bracketFolder);

    // "Einzelbild laden" with the project file: the project, not a refused image.
    AnswerBoxesWith(QStringLiteral("Ok"));
    m_boxTexts.clear();
    ASSERT_TRUE(w->newProject());
    answer = kept + QStringLiteral("/Work.lumivexProject");
    w->loadImageAct->trigger();
    EXPECT_TRUE(m_boxTexts.isEmpty()) << m_boxTexts.join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(w->Document()->Series(), nullptr);
    EXPECT_EQ(documents_support::LoadedImages(w), 3);
    EXPECT_EQ(w->Document()->ProjectPath(), answer);
}

TEST_F(Projects, ExamplesAreMarkedAndNeverOverwritten)
{
    LoadBracket();
    const QString example = SaveAs(QStringLiteral("examples/1"));
    ASSERT_TRUE(QFile::exists(m_files.filePath("examples/1.lumivexProject")));
    HDRMainWindow::SetExampleFolder(m_files.filePath("examples"));
    LoadBracket(); // another document is open
    w->example1Act->trigger();
    EXPECT_TRUE(w->Document()->IsExample());
    EXPECT_EQ(w->Document()->ProjectPath(), example);
    const QMap<QString, QByteArray> before = Snapshot();
    m_boxTexts.clear();
    w->saveProjectAct->setEnabled(true);
    w->saveProjectAct->trigger();
    EXPECT_EQ(m_boxTexts, QStringList{QStringLiteral("Beispielprojekte können nicht überschrieben werden.")});
    // The recovery save answers whether it wrote: over an example nothing is written.
    EXPECT_FALSE(w->SaveProjectFromFilePath(example));
    EXPECT_TRUE(Snapshot() == before);
    // Save as writes a copy elsewhere; the mark stays until a new project.
    SaveAs(QStringLiteral("Copy"));
    EXPECT_TRUE(QFile::exists(m_files.filePath("Copy.lumivexProject")));
    EXPECT_TRUE(w->Document()->IsExample());
    w->newProjectAct->trigger();
    EXPECT_FALSE(w->Document()->IsExample());
    EXPECT_EQ(w->Document()->UndoLevel(), -1);
}

// An example project is written by the road, without the gallery's keys (no category selected). Opened
// from a fresh start and taken to post-processing, the gallery shows the selected category's tiles
// ("Alle"), and so it does for the next bracket of the session.
TEST_F(Projects, TheGalleryShowsItsTilesAfterAnExample)
{
    LoadBracket();
    QDir().mkpath(m_files.filePath("examples"));
    const QString example = m_files.filePath("examples/1.lumivexProject");
    {
        // As halvero-road --project writes it: the series alone.
        CProjectFile::SSave request;
        request.vecParticipants = {w->Document()->Series()};
        ASSERT_EQ(CProjectFile::Save(example, request, nullptr), CProjectFile::ESave::Saved);
    }
    ASSERT_FALSE(QSettings(example, QSettings::IniFormat).contains(QStringLiteral("Filter/Button0")));
    w->newProjectAct->trigger();
    HDRMainWindow::SetExampleFolder(m_files.filePath("examples"));
    HDRPresetsDockWidget* gallery = w->m_pPresetsDockWidget;
    const auto shownTiles = [gallery] {
        int shown = 0;
        for (HDRPresetGroupBox* tile : gallery->m_vPresetGroupBoxes)
            shown += tile->isVisible() ? 1 : 0;
        return shown;
    };
    for (int bracket = 0; bracket < 2; ++bracket)
    {
        SCOPED_TRACE(bracket);
        if (bracket == 0)
            w->example1Act->trigger();
        else
            LoadBracket();
        ASSERT_NE(w->Document()->Series(), nullptr);
        w->postProcessingAct->trigger();
        ASSERT_TRUE(gallery->isVisible());
        int checked = 0;
        for (const _QPushButton* button : gallery->m_vFilterButtons)
            checked += button->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, 1);
        EXPECT_TRUE(gallery->m_vFilterButtons[HDRPresetsDockWidget::eFilterAll]->isChecked());
        int valid = 0;
        for (HDRPresetGroupBox* tile : gallery->m_vPresetGroupBoxes)
            valid += tile->m_bInvalid ? 0 : 1;
        EXPECT_GT(valid, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownTiles() == valid; })) << shownTiles() << " of " << valid;
        if (bracket == 0)
            window_grab_support::GrabInto(QStringLiteral("ui_documents"), gallery,
                                          QStringLiteral("gallery_after_example"));
    }
}

// A damaged project is refused with a warning naming problem and file; the open document, its path
// and title stay, and the damaged files are not touched.
TEST_F(Projects, DamagedProjectsKeepTheOpenDocument)
{
    LoadBracket();
    MP_UI_SetBufferCompressionMode(0); // a short raw file shows by its length
    const QString bad = SaveAs(QStringLiteral("Bad"));
    MP_UI_SetBufferCompressionMode(1);
    const QString data = CProjectFile::DataFolderOf(bad);
    const QByteArray good = ReadAll(bad);
    const QByteArray map = ReadAll(data + "/CMap0001.dat");
    // The open document saved once more, compressed, as the project the window holds.
    const QString current = SaveAs(QStringLiteral("Current"));
    CExposureSeries* open = w->Document()->Series();
    const QString title = w->windowTitle();
    struct
    {
        const char* name;
        std::function<void()> damage;
        QString file;
        const char* text;
    } cases[] = {
        {"cut mid-group", [&] { WriteAll(bad, good.left(good.indexOf("[Exposure0001]") + 30)); }, bad,
         "Projektdateien unvollständig."},
        {"binary garbage", [&] { WriteAll(bad, QByteArray(2000, '\x9c') + '\n'); }, bad,
         "Projektdateien unvollständig."},
        {"map missing", [&] { QFile::remove(data + "/CMap0001.dat"); }, data + "/CMap0001.dat",
         "Projektdateien unvollständig."},
        {"map short", [&] { WriteAll(data + "/CMap0001.dat", map.left(map.size() / 2)); }, data + "/CMap0001.dat",
         "Projektdateien unvollständig."},
        {"size 0", [&] { WriteAll(bad, QByteArray(good).replace("Size=3", "Size=0")); }, bad,
         "Projektdateien unvollständig."},
        {"size absent", [&] { WriteAll(bad, QByteArray(good).replace("Size=3\n", "")); }, bad,
         "Projektdateien unvollständig."},
        {"version 301", [&] { WriteAll(bad, QByteArray(good).replace("Version=300", "Version=301")); }, bad,
         "Projektdateien sind nicht kompatibel."},
        {"no data folder", [&] { QDir(data).removeRecursively(); }, data, "Projektdateien unvollständig."},
    };
    const QMap<QString, QByteArray> pristine = Snapshot();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.damage();
        const QMap<QString, QByteArray> before = Snapshot();
        m_boxTexts.clear();
        AnswerBoxesWith(QStringLiteral("Cancel"));
        w->openProject(bad);
        ASSERT_EQ(m_boxTexts.size(), 1);
        EXPECT_TRUE(m_boxTexts[0].startsWith(QString::fromUtf8(c.text))) << m_boxTexts[0].toStdString();
        EXPECT_TRUE(m_boxTexts[0].endsWith(QDir::toNativeSeparators(c.file))) << m_boxTexts[0].toStdString();
        EXPECT_EQ(w->Document()->Series(), open);
        EXPECT_EQ(w->Document()->ProjectPath(), current);
        EXPECT_EQ(w->windowTitle(), title);
        const QMap<QString, QByteArray> after = Snapshot();
        EXPECT_EQ(after.keys(), before.keys());
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString();
        // Back to the saved project for the next case.
        for (auto it = pristine.begin(); it != pristine.end(); ++it)
        {
            QDir().mkpath(QFileInfo(it.key()).path());
            WriteAll(it.key(), it.value());
        }
    }

    // A compressed map with a corrupt stream behind a right length head is refused by the open check
    // like a short one: a box naming the map, and the open document stays.
    w->openProject(bad);
    w->Document()->SetProjectPath(bad);
    w->saveProjectAct->setEnabled(true);
    w->saveProjectAct->trigger();
    QByteArray broken = ReadAll(data + "/MWMap0001.dat");
    ASSERT_GT(broken.size(), 20);
    for (int i = 8; i < broken.size(); ++i)
        broken[i] = '\x5a';
    WriteAll(data + "/MWMap0001.dat", broken);
    static_cast<CHeadlessHostServices*>(HostServices())->Clear();
    open = w->Document()->Series();
    m_boxTexts.clear();
    w->openProject(bad);
    ASSERT_EQ(m_boxTexts.size(), 1);
    EXPECT_TRUE(m_boxTexts[0].startsWith(QStringLiteral("Projektdateien unvollständig."))) << m_boxTexts[0].toStdString();
    EXPECT_TRUE(m_boxTexts[0].endsWith(QDir::toNativeSeparators(data + "/MWMap0001.dat"))) << m_boxTexts[0].toStdString();
    EXPECT_EQ(w->Document()->Series(), open);
    EXPECT_EQ(w->Document()->ProjectPath(), bad);
}

// The recovery project opens untitled on "Ja" and only then goes; the undo points of a data folder
// come back, held to the copies present, with blank thumbnails for short ones.
TEST_F(Projects, RecoveryAndUndoPointsOfAProject)
{
    LoadBracket();
    const QString recover = UserFolder() + QStringLiteral("Recover.lumivexProject");
    ASSERT_TRUE(w->SaveProjectFromFilePath(recover));
    const QString data = CProjectFile::DataFolderOf(recover);
    QDir().mkpath(data + "/temp0");
    QDir().mkpath(data + "/temp1");
    WriteAll(data + "/temp0/undo.dat", QByteArray(115200, '\x40'));
    WriteAll(data + "/temp1/undo.dat", QByteArray(100, '\x40'));
    WriteAll(data + "/timeline.ini", "[General]\nundolevel=7\n");
    // The next start without arguments offers it (the shared window goes; the next test builds it again).
    s_window.Release();
    AnswerBoxesWith(QStringLiteral("Ja"));
    w = Build();
    w->m_pHDRStatistic = nullptr;
    ASSERT_NE(w->Document()->Series(), nullptr);
    EXPECT_TRUE(w->Document()->ProjectPath().isEmpty());
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_FALSE(QFile::exists(recover));
    EXPECT_FALSE(QFileInfo(data).exists());
    EXPECT_EQ(w->Document()->UndoLevel(), 1) << "held to the copies present";
    EXPECT_EQ(w->m_pTimelineDock->m_vLabels.size(), 2);
    EXPECT_EQ(w->m_pTimelineDock->m_iLastIndex, 1);
    EXPECT_TRUE(QFileInfo(UserFolder() + "temp1/undo.dat").isFile());

    // A saved project as the start message (the recovered bracket saved as a project in the
    // post-processing stage): the merged bracket shows and the title names it. Left alone, the project
    // is unchanged once its renders have ended.
    w->postProcessingAct->trigger();
    const QString work = SaveAs(QStringLiteral("Work"));
    m_window.reset();
    w = Build(work);
    w->resize(900, 700);
    w->show();
    QApplication::processEvents();
    ASSERT_NE(w->Document()->Series(), nullptr);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Work"))) << w->windowTitle().toStdString();
    ExpectUnchanged(work);
    const QString picture = QDir::currentPath() + QStringLiteral("/ui_documents_project_started.png");
    EXPECT_TRUE(w->grab().save(picture));
}

// Opening a project whose data folder holds undo copies 0..2: the copies report over 0 to 0.8, the
// timeline entries over 0.8 to 1, each step once, in category 16.
TEST_F(Projects, UndoRecoveryReportsItsProgressPerCopyAndEntry)
{
    LoadBracket();
    const QString work = SaveAs(QStringLiteral("Timeline"));
    const QString data = CProjectFile::DataFolderOf(work);
    const int level = 2;
    for (int i = 0; i <= level; ++i)
    {
        QDir().mkpath(data + QString::asprintf("/temp%d", i));
        WriteAll(data + QString::asprintf("/temp%d/undo.dat", i), QByteArray(115200, char(0x20 * (i + 1))));
    }
    WriteAll(data + "/timeline.ini", "[General]\nundolevel=2\n");

    CRecordingHost recorder;
    IHostServices* const previous = HostServices();
    SetHostServices(&recorder);
    ::testing::internal::CaptureStdout();
    w->openProject(work);
    ::testing::internal::GetCapturedStdout();
    SetHostServices(previous);

    QVector<SProgressPost> recovery;
    bool opened = false;
    for (const SProgressPost& p : recorder.Posts())
    {
        opened = opened || (p.eKind == SProgressPost::OpenCategory && p.iCategory == 16);
        if (opened && (p.iCategory == 16 || p.eKind == SProgressPost::Title))
            recovery.append(p);
    }
    ASSERT_FALSE(recovery.isEmpty()) << "category 16 was opened";
    EXPECT_EQ(recovery[0].eKind, SProgressPost::OpenCategory);
    ASSERT_GE(recovery.size(), 2);
    EXPECT_EQ(recovery[1].eKind, SProgressPost::Title);
    EXPECT_EQ(recovery[1].strText, QStringLiteral("Undo recovery"));
    const float L = level;
    const std::vector<float> expected = {0.0f,
                                         0.8f * 1 / (L + 1),
                                         0.8f * 2 / (L + 1),
                                         0.8f * 3 / (L + 1),
                                         0.8f + 0.2f * 1 / (L + 1),
                                         0.8f + 0.2f * 2 / (L + 1),
                                         0.8f + 0.2f * 3 / (L + 1),
                                         1.0f};
    std::vector<float> values;
    for (int i = 2; i < recovery.size(); ++i)
    {
        EXPECT_EQ(recovery[i].eKind, SProgressPost::Progress);
        EXPECT_TRUE(recovery[i].strText.isEmpty());
        values.push_back(recovery[i].fProgress);
    }
    ASSERT_EQ(values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(values[i], expected[i]) << "post " << i;

    EXPECT_EQ(w->Document()->UndoLevel(), level);
    EXPECT_EQ(w->m_pTimelineDock->m_vLabels.size(), level + 1);
    for (int i = 0; i <= level; ++i)
        EXPECT_TRUE(ReadAll(UserFolder() + QString::asprintf("temp%d/undo.dat", i)) ==
                    QByteArray(115200, char(0x20 * (i + 1))));
}
