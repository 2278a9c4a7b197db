// Start messages and the plug-in's hand-over file opening documents, and results sent to other
// programs: a fake editor script logs the arguments it was started with.
#include <QCheckBox>
#include "windows/save/CSendToCommands.h"
#include "windows/tools/CToolWindowOpeners.h"
#include "document/CDocument.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

#include <FreeImage.h>

#include <sys/stat.h>
#include <unistd.h>

#include "../ui_mainwindow/mainwindow_support.h"
#include "documents_support.h"
#include "host/CAppPaths.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "kit/HDRProgressThread.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "settings/CAppOptions.h"
#include "settings/CDocumentSettings.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"

namespace
{
using documents_support::CAutoContinue;

// The tests share one window, put back to its start before each (the options' export and program
// rows, the RAW development window's groups and the hand-over values among it).
class MessageDocs : public FreshHome
{
protected:
    // One window serves the whole suite: built here, handed to each test by Reset() in SetUp, left
    // in TearDown and released after the last test. A test must therefore not keep state in it
    // that Reset() would not undo.
    static void SetUpTestSuite() { s_window.Build(); }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        ASSERT_TRUE(m_files.isValid());
        // The value and the fact that it was set are kept apart, because qgetenv gives an empty
        // array both for an unset and for an empty variable. TearDown needs the flag to choose
        // between putting the value back and unsetting it.
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_runtimeSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        // A private runtime folder of this test: the plug-in's import folder lies in it.
        m_private = m_files.path() + QStringLiteral("/run");
        ASSERT_TRUE(CAppPaths::MakePrivateFolder(m_private));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_private));
        // The import folder is asked for only once the variable points into m_private, since its
        // path follows from it. The tests rely on this when they write pictures under
        // "run/lumivexhalveroimport/": that relative path and PluginImportFolder() must name the
        // same folder.
        ASSERT_TRUE(CAppPaths::MakePrivateFolder(CAppPaths::PluginImportFolder()));
        // A temporary folder of this test: the export folder lies in it, so tests running at the same
        // time never meet in one export folder.
        m_tmp = qgetenv("TMPDIR");
        m_tmpSet = qEnvironmentVariableIsSet("TMPDIR");
        const QString tmp = m_files.path() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(tmp));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        // Preview mode is a process-wide option, so the old value is kept for TearDown and the
        // tests run with it off.
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        COptions::getInstance()->m_bPreviewMode = false;
        MP_UI_SetAskForSaveProjectMode(0);
        DocumentSettings()->SetRawDev(SRawDevSettings());
        w = s_window.Reset();
        w->m_pHDRStatistic = nullptr;
        w->resize(900, 700);
        w->show();
        // Sends go to the export folder unless a test asks for the source's folder.
        w->m_pOptionsWindow->m_pUseOriginalPathCheckBox->setChecked(false);
        AnswerBoxesWith(QStringLiteral("Ok"));
        // Records the text, title and text format of each box before clicking its "Ok" button, so
        // a test can compare the lists afterwards. The lists only grow: a test that checks several
        // steps clears them in between, otherwise the boxes of an earlier step are counted again.
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                m_boxTexts << box->text();
                m_boxTitles << box->windowTitle();
                m_boxFormats << box->textFormat();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == QStringLiteral("Ok"))
                        button->click();
                return 0;
            });
    }
    void TearDown() override
    {
        // The helper has been alive since the fixture was constructed, which is before SetUp; it
        // ends here, ahead of the window being left.
        m_continue.reset();
        s_window.Leave();
        CDialogAnswerer::SetFileAnswerer(nullptr);
        CToolWindowOpeners::SetModalRunner(nullptr);
        MP_UI_SetAskForSaveProjectMode(0);
        FreshHome::TearDown();
        if (m_runtimeSet)
            qputenv("XDG_RUNTIME_DIR", m_runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
        DocumentSettings()->SetRawDev(SRawDevSettings());
        // Must come before TMPDIR is put back. ExportFolder() is worked out from the current
        // temporary folder, so after the restore this line would delete an export folder outside
        // the test's own directory.
        QDir(CAppPaths::ExportFolder()).removeRecursively();
        if (m_tmpSet)
            qputenv("TMPDIR", m_tmp);
        else
            qunsetenv("TMPDIR");
    }
    // Writes a 24 x 16 picture of one grey and makes its parent folders. Only a "png" suffix, in
    // either case, gives a PNG; any other name is written as JPEG, so "X.JPG" and "p1.jpeg" both
    // are. Different greys, such as 60 and 200, give the pictures of a bracket different
    // brightness. The checks are EXPECT because gtest's ASSERT cannot be used in a function that
    // returns a value.
    QString Picture(const QString& relative, int grey = 120)
    {
        const QString path = m_files.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(qRgb(grey, grey, grey));
        EXPECT_TRUE(image.save(path, QFileInfo(path).suffix().toLower() == QLatin1String("png") ? "PNG" : "JPEG"))
            << path.toStdString();
        return path;
    }
    int Images() const { return documents_support::LoadedImages(w); }
    // File paths of the loaded series without its synthetic exposures, which have no picture of
    // their own among the test's files. The list is sorted, so the expected lists must be in
    // sorted order too; without a series it is empty.
    QStringList Paths() const
    {
        QStringList paths;
        if (w->Document()->Series())
            for (const CExposure* e : w->Document()->Series()->m_vecExposures)
                if (!e->m_bSynthetic)
                    paths << e->m_strFilePath;
        paths.sort();
        return paths;
    }
    // Writes a hand-over file into the import folder; returns its path.
    QString HandOver(const QByteArray& xml, const QString& name = QStringLiteral("data.lif"))
    {
        const QString path = CAppPaths::PluginImportFolder() + QLatin1Char('/') + name;
        QFile file(path);
        // The file is flushed and closed when it goes out of scope at the return, before the
        // window gets the path. A second call with the default name overwrites the first file, so
        // hand-overs that must exist side by side need names of their own.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        return path;
    }
    // An editor that writes its argument count and arguments, one a line, into log.
    QString FakeEditor(const QString& name)
    {
        const QString path = m_files.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The log is written under a ".part" name and then renamed, so once "<script>.log" exists
        // it is complete and EditorLog cannot read half of it. printf repeats its format for each
        // value: a start with the one argument /x/a.tif leaves the two lines "1" and "/x/a.tif".
        file.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.log.part\"\nmv \"$0.log.part\" \"$0.log\"\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Looks for the log every 20 ms until waitMs is used up and returns an empty list if none
    // appears. Where no start is expected the whole wait is spent, which is why those calls pass a
    // short one.
    static QStringList EditorLog(const QString& editor, int waitMs = 10000)
    {
        QFile log(editor + QStringLiteral(".log"));
        for (int waited = 0; !log.exists() && waited < waitMs; waited += 20)
            QThread::msleep(20);
        if (!log.open(QIODevice::ReadOnly))
            return QStringList();
        QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
        // The text ends with a line break, so the split leaves an empty last piece:
        // "1\n/x/a.tif\n" gives three pieces, of which two remain. A list of size 2 therefore
        // means one argument.
        lines.removeLast();
        // Removing the log makes the next call wait for the next start instead of finding this one
        // again.
        QFile::remove(log.fileName());
        return lines;
    }
    // Fills the program line of an entry and selects that entry, so the next send uses it. An
    // empty program is allowed and leads to the chooser.
    void UseEditor(int entry, const QString& program)
    {
        w->m_pOptionsWindow->m_pExternalLineEdit[entry]->setText(program);
        w->m_pOptionsWindow->SetExternalCheckboxByIndex(static_cast<unsigned>(entry));
    }
    // Goes through the options window's apply step and then checks the stored option, so a test
    // fails here if the check box never reached the settings. A failed ASSERT only leaves this
    // helper, not the calling test.
    void ImportOption(bool on)
    {
        w->m_pOptionsWindow->m_pAutoRawDevOnImportCheckBox->setChecked(on);
        w->m_pOptionsWindow->applyClicked();
        ASSERT_EQ(AppOptions()->Get()->automatics.bAutoRawDevOnImport, on);
    }
    // Runs the step while standard output is caught and returns what was printed. gtest allows one
    // such capture at a time, so steps must not nest another Captured().
    QString Captured(const std::function<void()>& step)
    {
        ::testing::internal::CaptureStdout();
        step();
        return QString::fromStdString(::testing::internal::GetCapturedStdout());
    }

    static documents_support::CResettableWindow s_window;
    // Holds every file the tests make, including the private runtime and temporary folders, and is
    // deleted with the fixture, after TearDown has run.
    QTemporaryDir m_files;
    QString m_private;
    QByteArray m_runtime;
    bool m_runtimeSet = false;
    QByteArray m_tmp;
    bool m_tmpSet = false;
    bool m_previewMode = false;
    HDRMainWindow* w = nullptr;
    QStringList m_boxTitles;
    QList<Qt::TextFormat> m_boxFormats;
    std::unique_ptr<CAutoContinue> m_continue = std::make_unique<CAutoContinue>();
};
documents_support::CResettableWindow MessageDocs::s_window;
} // namespace

TEST_F(MessageDocs, EmptyAndRefusedMessagesChangeNothing)
{
    MP_UI_SetRawDevOnLoadMode(0);
    // Set to 1 although the fixture leaves it at 0: only a value that differs from the usual one
    // shows that the empty message did not reset it.
    MP_UI_SetAskForSaveProjectMode(1);
    MP_UI_SetSuppressAutoSyntheticsMode(0);
    const QString out = Captured([&] { w->InterpretReceivedMessage(QString()); });
    EXPECT_EQ(MP_UI_GetRawDevOnLoadMode(), 0);
    EXPECT_EQ(MP_UI_GetAskForSaveProjectMode(), 1);
    EXPECT_EQ(MP_UI_GetSuppressAutoSyntheticsMode(), 0);
    // Even an empty message reports how long it took, so the timing line is printed on the path
    // that changes nothing as well.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("InterpretReceivedMessage: \\d+ ms"))))
        << out.toStdString();
    EXPECT_EQ(Images(), -1);
    MP_UI_SetAskForSaveProjectMode(0);

    // While a calculation runs a message is refused with its box, and nothing loads.
    const QString image = Picture(QStringLiteral("a.jpg"));
    {
        // The calculation counts as running for as long as this object lives. The block ends it
        // right after the message, so the checks below run with no calculation in progress.
        HDRProgressThread progress(1, 100000);
        w->receiveMessage(image);
    }
    EXPECT_EQ(m_boxTitles, QStringList{QStringLiteral("Ladevorgang abgelehnt")});
    EXPECT_EQ(m_boxTexts, QStringList{QStringLiteral("Während einer Berechnung können keine neue Bilddaten geladen werden.")});
    EXPECT_EQ(Images(), -1);
}

TEST_F(MessageDocs, PathsOpenAsOneImageOrOneBracketWhole)
{
    // Capitals in the extension: one image.
    const QString capital = Picture(QStringLiteral("X.JPG"));
    w->receiveMessage(capital);
    EXPECT_EQ(Paths(), QStringList{capital});

    // Two JPEGs in folders with blanks: one bracket, a new document.
    const QString a = Picture(QStringLiteral("my photos/day one/a.jpg"), 60);
    const QString b = Picture(QStringLiteral("my photos/day two/b b.jpg"), 200);
    // Paths are separated by a null character, which cannot occur in a file name. Blanks inside a
    // path therefore do not split it.
    w->receiveMessage(a + QChar(0) + b);
    // Only the two new pictures are listed: the message replaced the document that held X.JPG
    // instead of adding to it.
    EXPECT_EQ(Paths(), (QStringList{a, b}));

    // Several ".jpeg": whole paths.
    const QStringList jpegs{Picture(QStringLiteral("p1.jpeg"), 50), Picture(QStringLiteral("p2.jpeg"), 120),
                            Picture(QStringLiteral("p3.jpeg"), 220)};
    w->receiveMessage(jpegs.join(QChar(0)));
    EXPECT_EQ(Paths(), jpegs);
    EXPECT_TRUE(m_boxTexts.isEmpty()) << m_boxTexts.join(QLatin1Char('|')).toStdString();
}

TEST_F(MessageDocs, AProjectOpensWithTheSaveQuestionOnAndOnlyAsTheOnlyPath)
{
    QStringList opened;
    QList<int> askDuringOpen;
    // Stands in for the real opener. It notes the path and the save-question mode at the moment of
    // opening and returns false, so the project file need not exist.
    HDRMainWindow::SetProjectOpener(
        [&](const QString& path)
        {
            opened << path;
            askDuringOpen << MP_UI_GetAskForSaveProjectMode();
            return false;
        });
    const QString project = m_files.path() + QStringLiteral("/work.lumivexProject");
    w->receiveMessage(project);
    EXPECT_EQ(opened, QStringList{project});
    // The mode is 1 only while the project opens. It was 0 before the message and is 0 again
    // afterwards, which can only be seen by sampling it inside the opener.
    EXPECT_EQ(askDuringOpen, QList<int>{1});
    EXPECT_EQ(MP_UI_GetAskForSaveProjectMode(), 0);

    // Beside images the project is skipped; the images load.
    const QString a = Picture(QStringLiteral("a.jpg"), 60);
    const QString b = Picture(QStringLiteral("b.jpg"), 200);
    w->receiveMessage(a + QChar(0) + project + QChar(0) + b);
    // Still the one call from the first message; the second added none, although its middle path
    // is the same project.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(Paths(), (QStringList{a, b}));
}

TEST_F(MessageDocs, RawDevelopmentPrefixShowsTheRawWindowFirstAndItsCancelOpensNothing)
{
    ASSERT_TRUE(w->m_pRAWDevelopmentWindow);
    w->m_pRAWDevelopmentWindow->m_pShowAgainCheckBox->setChecked(true);
    QStringList shown;
    // Takes the place of running a dialog modally: it records the class of the window and sets the
    // result at once, so no test blocks waiting for a user.
    CToolWindowOpeners::SetModalRunner(
        [&](QDialog* window)
        {
            shown << window->metaObject()->className();
            window->setResult(QDialog::Rejected);
        });
    MP_UI_SetRawDevOnLoadMode(0);
    w->receiveMessage(QStringLiteral("-rawdevelopment ") + Picture(QStringLiteral("a.jpg")));
    EXPECT_EQ(shown, QStringList{QStringLiteral("HDRRAWDevelopmentWindow")});
    EXPECT_EQ(Images(), -1);
    // The prefix must not leave the mode switched on after a cancel, or the next plain message
    // would meet it.
    EXPECT_EQ(MP_UI_GetRawDevOnLoadMode(), 0);

    // Accepted: the image opens.
    CToolWindowOpeners::SetModalRunner([&](QDialog* window) { window->setResult(QDialog::Accepted); });
    w->receiveMessage(QStringLiteral("-rawdevelopment ") + Picture(QStringLiteral("b.jpg")));
    EXPECT_EQ(Images(), 1);
}

TEST_F(MessageDocs, WithTheImportOptionOffOneImageLoadsWithoutTheGroupsSeveralWithTheUsers)
{
    ImportOption(false);
    auto* raw = w->m_pRAWDevelopmentWindow;
    ASSERT_TRUE(raw);
    raw->m_pShowAgainCheckBox->setChecked(false);
    raw->m_pAlignmentGroupBox->setChecked(true);
    raw->m_pOptimizeGroupBox->setChecked(true);
    raw->m_pDeGhostGroupBox->setChecked(true);
    const quint32 allOff = 3;
    // Read after the three groups were checked, because the number of steps depends on them. The
    // expected count is the fixed 3 plus those steps: with 4 steps it would be 7, against 3 with
    // the groups off.
    const quint32 users = 3 + HDRMainWindow::AfterLoadStepCount();
    // Guards the test itself: if the groups added no step, both expected values would be equal and
    // the comparisons below could not tell the cases apart.
    ASSERT_GT(users, allOff);

    w->receiveMessage(Picture(QStringLiteral("one.png")));
    ASSERT_EQ(Images(), 1);
    EXPECT_EQ(w->m_uiLastLoadCategories, allOff);
    // Restored afterwards.
    EXPECT_TRUE(raw->m_pAlignmentGroupBox->isChecked());
    EXPECT_TRUE(raw->m_pDeGhostGroupBox->isChecked());
    // Counts the steps again instead of trusting the check boxes alone, so it is also seen that
    // the single load left the user's choice in force for the next one.
    EXPECT_EQ(HDRMainWindow::AfterLoadStepCount() + 3, users);

    w->receiveMessage(Picture(QStringLiteral("a.png"), 60) + QChar(0) + Picture(QStringLiteral("b.png"), 200));
    ASSERT_EQ(Images(), 2);
    EXPECT_EQ(w->m_uiLastLoadCategories, users);

    const QString in = CAppPaths::PluginImportFolder();
    Picture(QStringLiteral("run/lumivexhalveroimport/c.png"), 60);
    Picture(QStringLiteral("run/lumivexhalveroimport/d.png"), 200);
    // Two images from a hand-over file must take the same way as two paths in a message: the
    // user's groups apply.
    w->receiveMessage(HandOver("<Lif><ImportPath>" + in.toUtf8() +
                               "</ImportPath><Image0000>c.png</Image0000><Image0001>d.png</Image0001></Lif>"));
    ASSERT_EQ(Images(), 2);
    EXPECT_EQ(w->m_uiLastLoadCategories, users);
    EXPECT_TRUE(raw->m_pOptimizeGroupBox->isChecked());
}

TEST_F(MessageDocs, AHandOverOpensItsImagesAndKeepsTheHostValues)
{
    const QString in = CAppPaths::PluginImportFolder();
    const QString c = Picture(QStringLiteral("run/lumivexhalveroimport/c.png"), 60);
    const QString d = Picture(QStringLiteral("run/lumivexhalveroimport/d.png"), 200);
    const QString outside = Picture(QStringLiteral("elsewhere.png"));
    // The second image is a real, readable picture: from <files>/run/lumivexhalveroimport two
    // steps up lead to <files>/elsewhere.png. It is left out for where it lies, not because it is
    // missing, so two images load although ImageCount says 3.
    const QString lif = HandOver("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lif><SourceApplication>Photoshop"
                                 "</SourceApplication><ImageCount>3</ImageCount><ImportPath>" +
                                 in.toUtf8() +
                                 "</ImportPath><PluginType>FILTER</PluginType><ExportPath>" + in.toUtf8() +
                                 "</ExportPath><ExportImage>a.tif</ExportImage><SourcePath>NA</SourcePath>"
                                 "<Images><Image0000>c.png</Image0000><Image0001>../../elsewhere.png</Image0001>"
                                 "<Image0002>d.png</Image0002></Images></Lif>");
    const QString out = Captured([&] { w->receiveMessage(lif); });
    EXPECT_EQ(Paths(), (QStringList{c, d}));
    // One message names the image outside the import folder.
    ASSERT_EQ(m_boxTexts.size(), 1) << m_boxTexts.join(QLatin1Char('|')).toStdString();
    // The box shows the path as joined from ImportPath and image name, with its ".." still in it,
    // not the resolved one.
    EXPECT_TRUE(m_boxTexts[0].contains(in + QStringLiteral("/../../elsewhere.png"))) << m_boxTexts[0].toStdString();
    EXPECT_EQ(w->m_strPluginType, QStringLiteral("FILTER"));
    EXPECT_EQ(w->m_strExportPath, in);
    EXPECT_EQ(w->m_strExportImage, QStringLiteral("a.tif"));
    // "NA" in the file means no source path and arrives as an empty string.
    EXPECT_EQ(w->m_strSourcePath, QString());
    EXPECT_EQ(w->ImportApplication(), QStringLiteral("Photoshop"));
    // isHidden() tells whether the button itself was hidden, whatever the state of the dock around
    // it. isVisible() would be false for a shown button in a closed dock.
    EXPECT_FALSE(w->m_pHDROperatorDock->m_pExportCancelButton->isHidden());
    EXPECT_FALSE(w->m_pPostProcessingDockWidget->m_pExportCancelButton->isHidden());
    for (const char* line : {"Open .lif File: ", "SourceApplication: Photoshop", "ImageCount: 3", "PluginType: FILTER",
                             "ExportFile: a.tif", "Set ImportApplication: Photoshop"})
        EXPECT_TRUE(out.contains(QLatin1String(line))) << line;

    // A broken file: what came before the fault loads.
    m_boxTexts.clear();
    // The text is cut inside the closing tag of the second image. That element never ends, so only
    // the first image counts as read.
    const QString broken = HandOver("<Lif><ImportPath>" + in.toUtf8() +
                                        "</ImportPath><Image0000>c.png</Image0000><Image0001>d.png</Imag",
                                    QStringLiteral("broken.lif"));
    const QString brokenOut = Captured([&] { w->receiveMessage(broken); });
    EXPECT_TRUE(brokenOut.contains(QStringLiteral("Invalid token found")));
    EXPECT_EQ(Paths(), QStringList{c});
    // The values of the previous hand-over are gone: FILTER, set by the complete file above, does
    // not survive into a file that names no plug-in type.
    EXPECT_EQ(w->m_strPluginType, QString());
    EXPECT_TRUE(w->m_pHDROperatorDock->m_pExportCancelButton->isHidden());
}

TEST_F(MessageDocs, AWriteBackTargetOutsideTheImportFolderIsToldAndSentAsAnExport)
{
    const QString in = CAppPaths::PluginImportFolder();
    Picture(QStringLiteral("run/lumivexhalveroimport/c.png"), 60);
    const QByteArray other = m_files.path().toUtf8();
    struct Case
    {
        QByteArray path;
        QByteArray image;
    };
    // Each case breaks one condition only: a folder other than the import folder, a name that
    // climbs out of it, a name with a subfolder, and an unknown extension. The other part of the
    // target stays acceptable, so the refusal can be traced to that one part.
    for (const Case& c : {Case{other, "a.tif"}, Case{in.toUtf8(), "../a.tif"}, Case{in.toUtf8(), "a/b.tif"},
                          Case{in.toUtf8(), "a.xyz"}})
    {
        m_boxTexts.clear();
        w->receiveMessage(HandOver("<Lif><SourceApplication>Lightroom</SourceApplication><ImportPath>" + in.toUtf8() +
                                   "</ImportPath><PluginType>FILTER</PluginType><ExportPath>" + c.path +
                                   "</ExportPath><ExportImage>" + c.image +
                                   "</ExportImage><Image0000>c.png</Image0000></Lif>"));
        // Only the target is turned down; the image of the same hand-over still loads.
        EXPECT_EQ(Images(), 1);
        ASSERT_EQ(m_boxTexts.size(), 1) << c.image.constData();
        EXPECT_TRUE(m_boxTexts[0].contains(QString::fromUtf8(c.image))) << m_boxTexts[0].toStdString();
        // The file said FILTER. With the type changed to EXPORT and the path emptied, a later send
        // takes the ordinary export way and cannot write to the refused target.
        EXPECT_EQ(w->m_strPluginType, QStringLiteral("EXPORT"));
        EXPECT_TRUE(w->m_strExportPath.isEmpty());
        EXPECT_TRUE(w->m_pHDROperatorDock->m_pExportCancelButton->isHidden());
        EXPECT_TRUE(w->m_pPostProcessingDockWidget->m_pExportCancelButton->isHidden());
    }
}

TEST_F(MessageDocs, HandOverContentFromOutsideTheImportFolderIsRefusedAndNothingLoads)
{
    const QString in = CAppPaths::PluginImportFolder();
    Picture(QStringLiteral("run/lumivexhalveroimport/c.png"), 60);
    const QString away = Picture(QStringLiteral("away/c.png"), 200);
    Picture(QStringLiteral("run/x.png"), 200);
    // The link has a harmless name inside the import folder, but its target lies outside, so a
    // check of the path text alone would let it pass.
    ASSERT_TRUE(QFile::link(away, in + QStringLiteral("/out.png")));
    const auto xml = [](const QString& import, const QByteArray& image) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Lif><SourceApplication>Photoshop</SourceApplication>"
               "<ImportPath>" + import.toUtf8() + "</ImportPath><Image0000>" + image + "</Image0000></Lif>";
    };
    // A hand-over file elsewhere, and a link in the import folder to it.
    const QString elsewhere = m_files.path() + QStringLiteral("/away/data.lif");
    {
        // The inner block closes the file, so its content is on disk before a message names it.
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml(in, "c.png"));
    }
    const QString linkedLif = in + QStringLiteral("/linked.lif");
    ASSERT_TRUE(QFile::link(elsewhere, linkedLif));

    struct Case
    {
        // What a case checks: a label for failure messages, the file to send, the expected box
        // title, and a path that the box text must contain.
        const char* what;
        QString lif;
        QString title;
        QString named;
    };
    // All hand-over files are written while this array is built, before the first message goes
    // out, so each needs its own name. In the case with two ImportPath elements the image belongs
    // to the one in force when it was listed; the later, acceptable one does not move it into the
    // import folder.
    const Case cases[] = {
        {"a hand-over file outside the import folder", elsewhere, QStringLiteral("Übergabedatei abgelehnt"), elsewhere},
        {"a link in the folder to one outside", linkedLif, QStringLiteral("Übergabedatei abgelehnt"), linkedLif},
        {"an image one step up", HandOver(xml(in, "../x.png"), QStringLiteral("up.lif")),
         QStringLiteral("Bilder nicht geladen"), in + QStringLiteral("/../x.png")},
        {"another ImportPath", HandOver(xml(m_files.path() + QStringLiteral("/away"), "c.png"), QStringLiteral("other.lif")),
         QStringLiteral("Bilder nicht geladen"), away},
        {"an image listed under an earlier ImportPath",
         HandOver("<Lif><ImportPath>" + QFileInfo(away).path().toUtf8() + "</ImportPath><Image0000>c.png</Image0000>"
                  "<ImportPath>" + in.toUtf8() + "</ImportPath></Lif>",
                  QStringLiteral("earlier.lif")),
         QStringLiteral("Bilder nicht geladen"), away},
        {"a link in the folder pointing out", HandOver(xml(in, "out.png"), QStringLiteral("out.lif")),
         QStringLiteral("Bilder nicht geladen"), in + QStringLiteral("/out.png")},
    };
    for (const Case& c : cases)
    {
        m_boxTexts.clear();
        m_boxTitles.clear();
        w->receiveMessage(c.lif);
        // Still -1 in every round, because no earlier case loaded anything. A load in one case
        // would also show in those after it.
        EXPECT_EQ(Images(), -1) << c.what;
        ASSERT_EQ(m_boxTitles, QStringList{c.title}) << c.what;
        EXPECT_TRUE(m_boxTexts[0].contains(c.named)) << c.what << ": " << m_boxTexts[0].toStdString();
        // The host name in a refused file is not taken over either, although most of these files
        // name Photoshop.
        EXPECT_EQ(w->ImportApplication(), QString()) << c.what;
    }

    // The same file inside the folder loads.
    m_boxTexts.clear();
    m_boxTitles.clear();
    // The counterpart to the cases above: the same XML with an image that really lies in the
    // folder loads without a box.
    w->receiveMessage(HandOver(xml(in, "c.png")));
    EXPECT_EQ(Images(), 1);
    EXPECT_TRUE(m_boxTitles.isEmpty()) << m_boxTexts.join(QLatin1Char('|')).toStdString();
}

TEST_F(MessageDocs, HandOverValuesAreShownAsTextNeverAsMarkup)
{
    // A write-back target of thousands of nested tables and a host name with markup: the refusal
    // box shows them as the text they are, and the host name stays that text.
    const QString in = CAppPaths::PluginImportFolder();
    Picture(QStringLiteral("run/lumivexhalveroimport/c.png"), 60);
    // The 15 characters "<table><tr><td>" are repeated 20000 times, 300000 characters once the XML
    // reader has turned the escapes back. Laid out as rich text this would be a table nested 20000
    // deep.
    QByteArray tables;
    for (int i = 0; i < 20000; ++i)
        tables += "&lt;table&gt;&lt;tr&gt;&lt;td&gt;";
    const QString lif = HandOver("<Lif><SourceApplication>&lt;b&gt;Photoshop&lt;/b&gt;</SourceApplication>"
                                 "<PluginType>FILTER</PluginType><ExportPath>" + tables + "</ExportPath>"
                                 "<ExportImage>r.tif</ExportImage><ImportPath>" + in.toUtf8() +
                                 "</ImportPath><Image0000>c.png</Image0000></Lif>");
    w->receiveMessage(lif);
    EXPECT_EQ(Images(), 1);
    ASSERT_EQ(m_boxTitles, QStringList{QStringLiteral("Rückgabeziel abgelehnt")});
    // The format must be set explicitly: a QMessageBox left at its default guesses from the text
    // and would take this one for rich text.
    EXPECT_EQ(m_boxFormats, QList<Qt::TextFormat>{Qt::PlainText});
    EXPECT_TRUE(m_boxTexts[0].contains(QStringLiteral("„<table><tr><td><table>"))) << m_boxTexts[0].left(200).toStdString();
    EXPECT_EQ(w->ImportApplication(), QStringLiteral("<b>Photoshop</b>"));
}

TEST_F(MessageDocs, AnotherUsersHandOverIsRefused)
{
    // Only root may give a file to another user, so the test is skipped for everyone else.
    if (::getuid() != 0)
        GTEST_SKIP() << "another user's file needs root to make";
    const QString in = CAppPaths::PluginImportFolder();
    Picture(QStringLiteral("run/lumivexhalveroimport/c.png"), 60);
    const QString lif =
        HandOver("<Lif><ImportPath>" + in.toUtf8() + "</ImportPath><Image0000>c.png</Image0000></Lif>");
    // After this the file belongs to an id other than that of the running process. Root can still
    // read it, so the refusal comes from the ownership and not from a failed open.
    ASSERT_EQ(::chown(QFile::encodeName(lif).constData(), 65534, 65534), 0);
    w->receiveMessage(lif);
    EXPECT_EQ(Images(), -1);
    EXPECT_EQ(m_boxTitles, QStringList{QStringLiteral("Übergabedatei abgelehnt")});
}

// --- Sending -------------------------------------------------------------------------------------

TEST_F(MessageDocs, ASendSavesIntoThePrivateExportFolderAndHandsTheFileAsOneArgument)
{
    // A name a shell would run: it arrives whole, and nothing runs.
    const QString odd = Picture(QStringLiteral("a\"$(touch pwned);b.png"), 90);
    w->loadImage(odd, true);
    ASSERT_EQ(Images(), 1);
    const QString editor = FakeEditor(QStringLiteral("editor"));
    UseEditor(0, editor);
    w->m_pOptionsWindow->m_pExportFormatComboBox->setCurrentIndex(0);
    const QString folder = CAppPaths::ExportFolder();
    // Made ahead of the send so the earlier files can be put into it. Its mode is then set to
    // 0700, since mkpath leaves the mode to the umask and a folder open to others is refused.
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // Earlier TIFF and JPEG files go; other kinds and links stay.
    for (const char* name : {"old.tif", "old.jpg", "keep.exr"})
    {
        QFile f(folder + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString target = m_files.path() + QStringLiteral("/target.tif");
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("link.tif")));

    w->sendResultImageToAct->trigger();
    const QStringList log = EditorLog(editor);
    // Two lines, the count and one path: the quote, the "$(...)" and the ";" of the name did not
    // split or change the argument.
    ASSERT_EQ(log.size(), 2) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log[0], QStringLiteral("1"));
    const QString sent = log[1];
    EXPECT_TRUE(sent.startsWith(folder)) << sent.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("a\"$(touch pwned);b"))) << sent.toStdString();
    // ".tif32" is a 32-bit TIFF under the ".tif" name.
    EXPECT_TRUE(sent.endsWith(QStringLiteral(".tif"))) << sent.toStdString();
    EXPECT_TRUE(QFileInfo(sent).isFile());
    // The command in the name would create its file in the working directory of whoever ran it, so
    // both likely places are checked.
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFile::exists(m_files.path() + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("old.tif")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("old.jpg")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("keep.exr")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("link.tif")).isSymLink());
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(m_boxTexts.isEmpty()) << m_boxTexts.join(QLatin1Char('|')).toStdString();

    // EXR files stay between sends: the second of that name gets a time stamp.
    w->m_pOptionsWindow->m_pExportFormatComboBox->setCurrentIndex(1);
    w->SendTo().SendTo();
    // The log has to be read between the two sends: it is removed on reading, and a second start
    // would otherwise replace it.
    const QStringList first = EditorLog(editor);
    w->SendTo().SendTo();
    const QStringList second = EditorLog(editor);
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(second.size(), 2);
    EXPECT_TRUE(first[1].endsWith(QStringLiteral(".exr")));
    // Cuts off ".exr", so that the second name can be matched as this stem, "_", eight digits,
    // "_", six digits and ".exr". The stem is escaped because the picture's name contains
    // characters with a meaning in regular expressions.
    const QString stem = first[1].chopped(4);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(stem) +
                                   QStringLiteral("_\\d{8}_\\d{6}\\.exr$"))
                    .match(second[1])
                    .hasMatch())
        << second[1].toStdString();
    EXPECT_TRUE(QFileInfo(second[1]).isFile());
}

TEST_F(MessageDocs, BesideTheSourceWithPrefixAndTheFailuresOfASend)
{
    const QString source = Picture(QStringLiteral("src/shot.png"), 90);
    w->loadImage(source, true);
    ASSERT_EQ(Images(), 1);
    const QString editor = FakeEditor(QStringLiteral("editor"));
    UseEditor(0, editor);
    w->m_pOptionsWindow->m_pExportFormatComboBox->setCurrentIndex(2);
    w->m_pOptionsWindow->m_pUseOriginalPathCheckBox->setChecked(true);
    w->m_pOptionsWindow->m_pPrefixLineEdit->setText(QStringLiteral("P"));
    w->SendTo().SendTo();
    const QStringList log = EditorLog(editor);
    ASSERT_EQ(log.size(), 2);
    // With the source-folder option on, the file lands next to shot.png, and the prefix "P" is
    // joined to the name with an underscore.
    EXPECT_EQ(QFileInfo(log[1]).path(), QFileInfo(source).path());
    EXPECT_TRUE(QFileInfo(log[1]).fileName().startsWith(QStringLiteral("P_"))) << log[1].toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(".hdr")));

    // A save that fails starts nothing.
    w->m_strSourcePath = m_files.path() + QStringLiteral("/no such folder/");
    w->SendTo().SendTo();
    // The folder set above does not exist, so the save fails and no program may start. Half a
    // second is waited for a log that must not come.
    EXPECT_TRUE(EditorLog(editor, 500).isEmpty());
    // Both settings go back, so the sends that follow save into the export folder again.
    w->m_strSourcePath.clear();
    w->m_pOptionsWindow->m_pUseOriginalPathCheckBox->setChecked(false);

    // A program that cannot start is told after the save.
    const QString broken = m_files.path() + QStringLiteral("/broken-editor");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no program at all\n");
        f.close();
        // Executable, but neither a binary nor a script with an interpreter line, so the start
        // fails only when the system tries to run it.
        f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    UseEditor(0, broken);
    m_boxTexts.clear();
    w->SendTo().SendTo();
    ASSERT_EQ(m_boxTexts.size(), 1);
    EXPECT_EQ(m_boxTexts[0], broken + QStringLiteral(": App konnte nicht gestartet werden."));
    // The saved file stays although the program did not start.
    EXPECT_FALSE(QDir(CAppPaths::ExportFolder()).entryList(QDir::Files).isEmpty());

    // An empty entry opens the chooser; the chosen program is stored and started.
    UseEditor(0, QString());
    QStringList captions;
    // Answers the file dialog with the fake editor and keeps the caption, which shows that exactly
    // one chooser was opened.
    CDialogAnswerer::SetFileAnswerer(
        [&](const CDialogAnswerer::SFileDialogRequest& request)
        {
            captions << request.sCaption;
            return QStringList{editor};
        });
    w->SendTo().SendTo();
    EXPECT_EQ(captions, QStringList{QStringLiteral("Programm auswählen")});
    EXPECT_EQ(EditorLog(editor).size(), 2);
    EXPECT_EQ(w->m_pOptionsWindow->GetExternal(HDROptionsWindow::eExternalEditor), editor);

    // An example project is not exported.
    m_boxTexts.clear();
    m_boxTitles.clear();
    w->Document()->SetExample(true);
    w->SendTo().SendTo();
    EXPECT_EQ(m_boxTitles, QStringList{QStringLiteral("Export nicht möglich")});
    EXPECT_TRUE(EditorLog(editor, 500).isEmpty());
    w->Document()->SetExample(false);
}

TEST_F(MessageDocs, EachHostSendsThroughItsOwnEntry)
{
    w->loadImage(Picture(QStringLiteral("shot.png"), 90), true);
    ASSERT_EQ(Images(), 1);
    const QString editors[4] = {FakeEditor(QStringLiteral("e1")), FakeEditor(QStringLiteral("e2")),
                                FakeEditor(QStringLiteral("e3")), FakeEditor(QStringLiteral("e4"))};
    // All four entries have a program, so a send through the wrong one leaves a log instead of
    // passing unnoticed.
    for (int i = 0; i < 4; ++i)
        w->m_pOptionsWindow->m_pExternalLineEdit[i]->setText(editors[i]);
    w->m_pOptionsWindow->m_pExportFormatComboBox->setCurrentIndex(1);
    struct Case
    {
        const char* host;
        int entry;
    };
    // The host name has to match exactly: "photoshop" in lower case has no entry, just like
    // "none", and -1 stands for no start at all.
    for (const Case& c : {Case{"Photoshop", 1}, Case{"Lightroom", 2}, Case{"Photoshop Elements", 3},
                          Case{"photoshop", -1}, Case{"none", -1}})
    {
        w->SetImportApplication(QLatin1String(c.host));
        w->SendToImportApplication();
        // Every editor is looked at, not only the expected one. For Lightroom, entry 2 must log
        // two lines within ten seconds, while the other three are given 200 ms each to stay
        // silent.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(EditorLog(editors[i], i == c.entry ? 10000 : 200).size(), i == c.entry ? 2 : 0)
                << c.host << " entry " << i;
        if (c.entry >= 0)
        {
            // Sending through a host's entry also leaves that entry selected in the options.
            EXPECT_EQ(w->m_pOptionsWindow->GetExternalIndex(), static_cast<unsigned>(c.entry));
        }
    }
}

TEST_F(MessageDocs, AnExportFolderThatIsNotPrivateIsLeftAlone)
{
    w->loadImage(Picture(QStringLiteral("shot.png"), 90), true);
    const QString editor = FakeEditor(QStringLiteral("editor"));
    UseEditor(0, editor);
    // ExportFolder() ends with a slash, as the names appended to it elsewhere show. It is cleaned
    // here because a link cannot be created under a path with a trailing slash.
    const QString folder = QDir::cleanPath(CAppPaths::ExportFolder());
    const QString elsewhere = m_files.path() + QStringLiteral("/elsewhere");
    // Round 0 makes the export folder a link to another folder, round 1 a real folder that
    // everybody may write to. Each holds an old.tif, which the clean-up of an ordinary send would
    // delete.
    for (int kind = 0; kind < 2; ++kind)
    {
        // A link goes first: removing a linked folder's contents would reach its target.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        QDir().mkpath(elsewhere);
        QFile old(elsewhere + QStringLiteral("/old.tif"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.close();
        if (kind == 0)
            ASSERT_TRUE(QFile::link(elsewhere, folder));
        else
        {
            ASSERT_TRUE(QDir().mkpath(folder));
            // The mode is set explicitly, because the umask would normally take the write
            // permission for others away from a new folder.
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
            QFile inside(folder + QStringLiteral("/old.tif"));
            ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        }
        m_boxTexts.clear();
        w->SendTo().SendTo();
        EXPECT_EQ(m_boxTexts.size(), 1) << kind;
        EXPECT_TRUE(EditorLog(editor, 300).isEmpty());
        EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/old.tif")));
        // One file means that the old one was kept and that no result was written through the link
        // either.
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files).size(), 1);
        if (kind == 1)
        {
            EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/old.tif")));
            EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
        }
    }
    // The same order as at the start of a round: a link is removed as such, while for a real
    // folder this call fails and the next line clears it.
    QFile::remove(folder);
    QDir(folder).removeRecursively();
}

TEST_F(MessageDocs, AWriteBackOverwritesTheHostsFileAndEndsOnlyAfterASuccessfulSave)
{
    const QString in = CAppPaths::PluginImportFolder();
    Picture(QStringLiteral("run/lumivexhalveroimport/c.png"), 60);
    w->receiveMessage(HandOver("<Lif><SourceApplication>Photoshop</SourceApplication><ImportPath>" + in.toUtf8() +
                               "</ImportPath><PluginType>FILTER</PluginType><ExportPath>" + in.toUtf8() +
                               "</ExportPath><ExportImage>result.tif</ExportImage><Image0000>c.png</Image0000></Lif>"));
    ASSERT_EQ(Images(), 1);
    ASSERT_EQ(w->m_strPluginType, QStringLiteral("FILTER"));
    const QString result = in + QStringLiteral("/result.tif");
    {
        QFile old(result);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Three bytes of content that is no picture: a larger file later on shows that it was
        // replaced.
        old.write("old");
    }
    // No program is needed and none is asked for.
    CDialogAnswerer::SetFileAnswerer(
        [](const CDialogAnswerer::SFileDialogRequest&)
        {
            ADD_FAILURE() << "no chooser for a write-back";
            return QStringList();
        });
    // Cleared so that an "exit" found below comes from this send and not from earlier steps.
    w->m_listHookCalls.clear();
    w->SendToImportApplication();
    EXPECT_TRUE(w->m_listHookCalls.contains(QStringLiteral("exit")));
    EXPECT_GT(QFileInfo(result).size(), 3);
    // The host waits for exactly this name, so the file is overwritten and no second one with a
    // time stamp appears beside it, unlike the repeated EXR export.
    EXPECT_EQ(QDir(in).entryList({QStringLiteral("result*")}, QDir::Files), QStringList{QStringLiteral("result.tif")});
    // Reading the result back shows that it is a complete TIFF. The bitmap belongs to the test and
    // has to be unloaded.
    FIBITMAP* back = FreeImage_Load(FIF_TIFF, QFile::encodeName(result).constData(), 0);
    ASSERT_TRUE(back);
    // The result at the series' full size.
    EXPECT_EQ(FreeImage_GetWidth(back), w->Document()->Series()->m_uiWidth);
    EXPECT_EQ(FreeImage_GetHeight(back), w->Document()->Series()->m_uiHeight);
    FreeImage_Unload(back);

    // A write that fails leaves the editor open.
    w->m_listHookCalls.clear();
    // A folder that does not exist makes the save fail, while the FILTER type from the hand-over
    // stays set, so this is still a write-back.
    w->m_strExportPath = m_files.path() + QStringLiteral("/gone");
    w->SendTo().SendTo();
    EXPECT_FALSE(w->m_listHookCalls.contains(QStringLiteral("exit")));
}
