// The window title, the application-wide event filter, the close rules and the question about
// unsaved work.
#include <QAction>
#include "document/CDocument.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QSettings>
#include <QTranslator>
#include <QUrl>
#include <QWheelEvent>

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "kit/GUIBaseWidgets.h"
#include "windows/options/HDROptionsWindow.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "MP_calc.h"
#include "kit/CInputFilter.h"
#include "mainwindow_support.h"

namespace
{
// A series of n exposures named /Users/a/IMG_<i>.jpg, the first the master; not loaded.
CExposureSeries* MakeSeries(int count, bool master)
{
    auto* series = new CExposureSeries();
    for (int i = 0; i < count; ++i)
    {
        auto* exposure = new CExposure();
        // Numbering starts at 1, so MakeSeries(3, true) holds IMG_1 to IMG_3 and its master is
        // IMG_1, the name the title cases expect.
        exposure->m_strFilePath = QStringLiteral("/Users/a/IMG_%1.jpg").arg(i + 1);
        series->m_vecExposures.append(exposure);
    }
    if (master && count > 0)
        series->m_pMaster = series->m_vecExposures.first();
    return series;
}

void FreeSeries(CExposureSeries* series)
{
    // The exposures are plain pointers freed here, so the master and the list are emptied before
    // the series goes; its destructor then meets no pointer to a deleted exposure.
    series->m_pMaster = nullptr;
    qDeleteAll(series->m_vecExposures);
    series->m_vecExposures.clear();
    delete series;
}

class Translation : public QTranslator
{
public:
    QString m_sProgram = QStringLiteral("Lumivex Halvero");
    QString m_sEdition = QStringLiteral("Pro");
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no entry, and the next installed one or
        // the source text is used instead.
        if (qstrcmp(context, "Program") != 0)
            return QString();
        // After clear() the name is null, which Qt would take as "not translated"; the non-null
        // empty string makes the translation itself empty.
        if (qstrcmp(source, "VERSION_NAME LUMIVEX") == 0)
            return m_sProgram.isEmpty() ? QStringLiteral("") : m_sProgram;
        if (qstrcmp(source, "EDITION_NAME_FULL") == 0)
            return m_sEdition;
        return QString();
    }
    // No file is loaded, so the base class would report an empty translator, and Qt would install
    // it without announcing a language change.
    bool isEmpty() const override { return false; }
};
} // namespace

// The title, event-filter and drag tests change nothing of the window that another of them reads: they
// share one window, built when the first of them asks for it. The close and destructor tests build
// their own.
class TitleAndEvents : public FreshHome
{
protected:
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        MP_UI_Init("", 1);
    }
    void TearDown() override
    {
        // Both modes live outside the fixture, and either one makes a window refuse to close. They
        // are reset here so that a test that stops halfway does not pass them on to the next.
        MP_UI_SetIsCalculatingMode(0);
        MP_UI_SetAnimMode(0);
        FreshHome::TearDown();
    }
    static HDRMainWindow* SharedWindow()
    {
        return s_window.Get() ? s_window.Get() : s_window.Build();
    }
    static CSharedWindow s_window;
};
CSharedWindow TitleAndEvents::s_window;

TEST_F(TitleAndEvents, TitleNamesProjectOrBracket)
{
    QTranslator german;
    ASSERT_TRUE(
        german.load(QStringLiteral("hdrhalvero_de_DE"), QStringLiteral(HALVERO_FACTORY_TRANSLATIONS)));
    QCoreApplication::installTranslator(&german);
    HDRMainWindow* w = SharedWindow();
    // Every title in the table starts with this text. The version number stands once more in the
    // last check of this test, so the two change together.
    const QString head = QStringLiteral("Lumivex Halvero Pro (64-Bit) - V1.15.02593");
    CExposureSeries* three = MakeSeries(3, true);
    CExposureSeries* one = MakeSeries(1, true);
    CExposureSeries* noMaster = MakeSeries(2, false);
    struct SCase
    {
        const char* pName;
        QString sProject;
        bool bSaveEnabled;
        CExposureSeries* pSeries;
        QString sTitle;
    };
    // An enabled save action puts the star before a project path, but not before an image name. A
    // project path wins over a loaded series. Without a project the master's path is shown,
    // followed by the number of other exposures: three give (+2), one gives no suffix, and two
    // without a master give (+1) with no name before it.
    const SCase cases[] = {
        {"modified project", "/Users/a/x.lumivexProject", true, nullptr, " - */Users/a/x.lumivexProject"},
        {"saved project", "/Users/a/x.lumivexProject", false, nullptr, " - /Users/a/x.lumivexProject"},
        {"project wins", "/Users/a/x.lumivexProject", false, three, " - /Users/a/x.lumivexProject"},
        {"bracket of three", "", true, three, " - /Users/a/IMG_1.jpg (+2)"},
        {"one image", "", true, one, " - /Users/a/IMG_1.jpg"},
        {"no master", "", true, noMaster, " (+1)"},
        {"nothing", "", true, nullptr, ""},
    };
    ASSERT_EQ(w->Document()->Series(), nullptr);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        w->Document()->SetProjectPath(c.sProject);
        w->saveProjectAct->setEnabled(c.bSaveEnabled);
        // The document holds the case's series while the title is made, and hands it back after.
        if (c.pSeries)
            w->Document()->AdoptSeries(c.pSeries);
        w->updateWindowTitle();
        EXPECT_EQ(w->windowTitle(), head + c.sTitle);
        if (c.pSeries)
        {
            // Taking the series back returns ownership to the test. The bracket of three serves
            // two cases and is freed only after the loop, so the document must not keep or delete
            // it.
            EXPECT_EQ(w->Document()->TakeSeries(), c.pSeries);
        }
    }
    QCoreApplication::removeTranslator(&german);
    FreeSeries(three);
    FreeSeries(one);
    FreeSeries(noMaster);

    // Empty name translations leave no double blank.
    Translation empty;
    empty.m_sProgram.clear();
    empty.m_sEdition.clear();
    QCoreApplication::installTranslator(&empty);
    w->Document()->SetProjectPath(QString());
    // The caption comes from the installation's link settings.
    QTemporaryDir install;
    ASSERT_TRUE(QDir().mkpath(install.path() + QStringLiteral("/settings")));
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the file is on disk before the link settings are loaded.
    QSettings(install.path() + QStringLiteral("/settings/link_lumivex.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("captiontext"), QStringLiteral("Studio"));
    const QString installation = CAppPaths::InstallationFolder();
    // The folder is a static setting shared by the whole process, so it is switched only for the
    // load and put back at once. The title made afterwards still has the caption, which was read
    // during the load.
    CAppPaths::SetInstallationFolder(install.path());
    w->FamilyLink().LoadLinkSettings();
    CAppPaths::SetInstallationFolder(installation);
    w->updateWindowTitle();
    QCoreApplication::removeTranslator(&empty);
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("  ")));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("V1.15.02593 - Studio")));
}

TEST_F(TitleAndEvents, ToolTipsFollowTheOptionsBox)
{
    HDRMainWindow* w = SharedWindow();
    QWidget anywhere;
    anywhere.setToolTip(QStringLiteral("tip"));
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    w->m_pOptionsWindow->m_pToolTipsCheckBox->setChecked(false);
    // The filter is called directly to read its answer: true means the event is swallowed and no
    // tip appears. The widget is not part of the window, as the filter serves the whole
    // application.
    EXPECT_TRUE(w->InputFilter()->eventFilter(&anywhere, &tip));
    w->m_pOptionsWindow->m_pToolTipsCheckBox->setTristate(true);
    // A half-checked box counts as off. Only the fully checked state lets tool tips through.
    w->m_pOptionsWindow->m_pToolTipsCheckBox->setCheckState(Qt::PartiallyChecked);
    EXPECT_TRUE(w->InputFilter()->eventFilter(&anywhere, &tip));
    w->m_pOptionsWindow->m_pToolTipsCheckBox->setCheckState(Qt::Checked);
    EXPECT_FALSE(w->InputFilter()->eventFilter(&anywhere, &tip));
}

TEST_F(TitleAndEvents, WheelOverPlainComboBoxIsSwallowedWithItsLine)
{
    HDRMainWindow* w = SharedWindow();
    QComboBox plain;
    plain.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // The middle entry is current so that a wheel step in either direction would change the index;
    // at an end of the list a step could go unnoticed.
    plain.setCurrentIndex(1);
    GUI::CComboBox own;
    QWheelEvent wheel(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    ::testing::internal::CaptureStdout();
    QApplication::sendEvent(&plain, &wheel);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(plain.currentIndex(), 1);
    EXPECT_EQ(out, "HDRMainWindow::eventFilter() -> Wheel event of a 'QComboBox' caught.\n");
    // The program's own combo box keeps its wheel event. This call comes after the capture has
    // ended, so its output is not compared.
    EXPECT_FALSE(w->InputFilter()->eventFilter(&own, &wheel));
}

TEST_F(TitleAndEvents, CloseWaitsForCalculationAndAnimation)
{
    HDRMainWindow* w = Build();
    const QString ini = UserFolder() + QStringLiteral("window.ini");
    w->show();
    // Each mode is switched on alone, so each refusal has one cause. The settings file must still
    // be absent after both, because a refused close may not save the layout.
    MP_UI_SetIsCalculatingMode(1);
    EXPECT_FALSE(w->close());
    MP_UI_SetIsCalculatingMode(0);
    MP_UI_SetAnimMode(1);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(QFile::exists(ini));
    MP_UI_SetAnimMode(0);
    // Read after the two refused closes, so the increase by one belongs to the close that
    // succeeds.
    const int toSettings = w->m_pPostProcessingDockWidget->m_iCollapsiblesToSettingsCalls;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(QFile::exists(ini));
    EXPECT_EQ(w->m_pPostProcessingDockWidget->m_iCollapsiblesToSettingsCalls, toSettings + 1);
}

TEST_F(TitleAndEvents, UnsavedWorkIsAskedAboutBeforeClosing)
{
    struct SCase
    {
        const char* pAnswer; // null: no box expected
        bool bSaveEnabled;
        int iAskMode;
        bool bCloses;
        bool bSaveCalled;
    };
    // One window for all cases: a close that goes through only hides it, and the next close asks again
    // (the cases that keep it open come first).
    const SCase cases[] = {
        {"Ja", true, 1, false, true}, // the save dialog is cancelled: nothing saved, the close stops
        {"Abbrechen", true, 1, false, false},
        {"Nein", true, 1, true, false},
        {nullptr, false, 1, true, false},
        {nullptr, true, 0, true, false},
    };
    HDRMainWindow* w = Build();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pAnswer ? c.pAnswer : "no box");
        m_boxTexts.clear();
        // Rows without an expected box still get an answer, so an unexpected one would show up in
        // the count of m_boxTexts instead of waiting for input.
        AnswerBoxesWith(c.pAnswer ? QString::fromUtf8(c.pAnswer) : QStringLiteral("Nein"));
        // An empty list stands for a cancelled file dialog. That is why "Ja" calls the save
        // command and yet leaves the window open.
        CDialogAnswerer::SetFileAnswerer([](const CDialogAnswerer::SFileDialogRequest&) { return QStringList(); });
        MP_UI_SetAskForSaveProjectMode(c.iAskMode);
        w->saveProjectAct->setEnabled(c.bSaveEnabled);
        w->m_listHookCalls.clear();
        EXPECT_EQ(w->close(), c.bCloses);
        EXPECT_EQ(m_boxTexts.size(), c.pAnswer ? 1 : 0);
        EXPECT_EQ(w->m_listHookCalls.contains(QStringLiteral("SaveProjectCommand")), c.bSaveCalled);
        EXPECT_EQ(QFile::exists(UserFolder() + QStringLiteral("window.ini")), c.bCloses);
        // The file is removed after each row, so the check above sees only what that row's close
        // wrote.
        QFile::remove(UserFolder() + QStringLiteral("window.ini"));
    }
    // TearDown() of this class does not reset the asking mode or the file answerer, so the test
    // puts both back itself.
    MP_UI_SetAskForSaveProjectMode(1);
    CDialogAnswerer::SetFileAnswerer(nullptr);
}

TEST_F(TitleAndEvents, DragsOfFilesAreAcceptedTextRefused)
{
    HDRMainWindow* w = SharedWindow();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))});
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    for (auto [data, accepted] : {std::pair<QMimeData*, bool>{&files, true}, {&text, false}})
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // The event starts out refused, so acceptance can come only from the window's handling.
        // For the text the refusal just has to remain.
        enter.ignore();
        QApplication::sendEvent(w, &enter);
        EXPECT_EQ(enter.isAccepted(), accepted);
    }
}

TEST_F(TitleAndEvents, DestructorDeletesTheSeries)
{
    // A series that notes its own end.
    struct CNotingSeries : CExposureSeries
    {
        explicit CNotingSeries(bool* deleted) : m_pDeleted(deleted) {}
        ~CNotingSeries() override { *m_pDeleted = true; }
        bool* m_pDeleted;
    };
    bool deleted = false;
    HDRMainWindow* w = Build();
    // The document takes ownership here, so the test itself never deletes the series. The flag is
    // a local variable that outlives the window, and the destructor can still write to it.
    w->Document()->AdoptSeries(new CNotingSeries(&deleted));
    // Destroys the window that Build() made; w dangles from here on.
    m_window.reset();
    EXPECT_TRUE(deleted);
}
