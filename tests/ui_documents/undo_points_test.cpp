// Undo points through the main window: "Undopunkt setzen" and "Undopunkt holen", the timeline's load
// button, the automatic deletion within the options' limits, a saved project that keeps none, and the
// RAW window's automatic point, offscreen with real clicks and the boxes answered.
#include <QAction>
#include "windows/tools/CToolWindowOpeners.h"
#include "document/CDocument.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "settings/CAppOptions.h"
#include "../support/window_grab_support.h"
#include "../ui_mainwindow/mainwindow_support.h"
#include "documents_support.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "project/CProjectFile.h"
#include "project/CUndoPoint.h"
#include "host/IHostServices.h"
#include "services/CDialogAnswerer.h"
#include "MP_calc.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/HDRTimelineDockWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "windows/options/HDROptionsWindow.h"
#include "kit/HDRProgressThread.h"
#include "kit/HDRCollapsible.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "settings/CDocumentSettings.h"

namespace undo_points_test
{
using documents_support::CAutoContinue;
using documents_support::ReadAll;
using documents_support::SeriesDataOf;
using documents_support::SSeriesData;

// The tests share one window, put back to its start before each (the options, timeline and undo
// counters among it).
class UndoPoints : public FreshHome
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
        // Plenty of room on the disk unless a test says otherwise.
        HDRTimelineDockWidget::SetDiskQuery([this](const char*, double* total, double* free) {
            *total = 2000.0;
            *free = m_dFreeGB;
        });
        w = s_window.Reset();
        w->m_pHDRStatistic = nullptr;
        w->resize(1000, 760);
        w->show();
        // "beliebig", questions on.
        w->m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(5);
        AnswerBoxesWith(QStringLiteral("Ok"));
    }
    void TearDown() override
    {
        s_window.Leave();
        HDRTimelineDockWidget::SetDiskQuery(nullptr);
        CToolWindowOpeners::SetModalRunner(nullptr);
        CDialogAnswerer::SetFileAnswerer(nullptr);
        FreshHome::TearDown();
        MP_UI_SetPreviewSize(m_previewSize);
        MP_UI_SetBufferCompressionMode(0);
        MP_UI_SetSaveTimeLineMode(0);
        static_cast<CHeadlessHostServices*>(HostServices())->Clear();
    }
    // The program's small sample bracket: every undo point copies the document, and the points behave
    // the same for any size of it.
    void LoadBracket()
    {
        w->loadExposureLatitude(SampleBracket(), true);
        ASSERT_NE(w->Document()->Series(), nullptr);
        ASSERT_EQ(w->Document()->Series()->m_vecExposures.size(), 3);
    }
    QString Point(int n) const { return UserFolder() + QString::asprintf("temp%d", n); }
    // Clicks the tool bar button of the action, or triggers it when no button shows it.
    void Click(QAction* action)
    {
        for (QToolButton* b : w->findChildren<QToolButton*>())
            if (b->defaultAction() == action && b->isVisible())
            {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        action->trigger();
    }
    // Marks the document as changed: one manual weight of the first exposure.
    void Change(short value)
    {
        w->Document()->Series()->m_vecExposures[0]->m_psManualWeightMap[7] = value;
    }
    QString IconName() const { return w->getUndoAct->icon().name(); }
    // Clicks "Timeline" in the opened "Ansicht" menu.
    void ClickTimelineEntry()
    {
        w->viewMenu->popup(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->viewMenu));
        ASSERT_TRUE(w->timelineAct->isEnabled());
        QTest::mouseClick(w->viewMenu, Qt::LeftButton, Qt::NoModifier,
                          w->viewMenu->actionGeometry(w->timelineAct).center());
    }

    static documents_support::CResettableWindow s_window;
    QTemporaryDir m_files;
    HDRMainWindow* w = nullptr;
    float m_previewSize = 0.0f;
    double m_dFreeGB = 1000.0;
};
documents_support::CResettableWindow UndoPoints::s_window;
} // namespace undo_points_test

using namespace undo_points_test;

TEST_F(UndoPoints, SetElevenPointsWithTheirFilesIconsAndTimeline)
{
    window_grab_support::UseProgramIcons();
    LoadBracket();
    // The user's project, a pending change and the user's three switches.
    w->Document()->SetProjectPath(m_files.filePath("Work.lumivexProject"));
    w->saveProjectAct->setEnabled(true);
    MP_UI_SetSaveTimeLineMode(1);
    MP_UI_SetBufferCompressionMode(0);
    MP_UI_SetUseMultithreadingMode(0);
    // The user shows the timeline from the "Ansicht" menu.
    ClickTimelineEntry();
    EXPECT_TRUE(w->timelineAct->isChecked());
    EXPECT_TRUE(w->m_pTimelineDock->isVisible());
    EXPECT_EQ(w->Document()->UndoLevel(), -1);
    EXPECT_EQ(IconName(), QStringLiteral("UndoLaden"));
    EXPECT_FALSE(w->getUndoAct->isEnabled());
    const QMap<int, QString> icons{{0, "UndoLaden01"}, {1, "UndoLaden02"}, {8, "UndoLaden09"}, {9, "UndoLaden10"}, {10, "UndoLaden10p"}};
    for (int n = 0; n <= 10; ++n)
    {
        Change(short(n + 1));
        w->Document()->SetChangeCount(5);
        Click(w->setUndoAct);
        EXPECT_EQ(w->Document()->UndoLevel(), n);
        if (icons.contains(n))
        {
            EXPECT_EQ(IconName(), icons[n]) << n;
        }
        EXPECT_TRUE(w->getUndoAct->isEnabled());
    }
    EXPECT_TRUE(m_boxTexts.isEmpty()) << m_boxTexts.join('\n').toStdString();
    EXPECT_EQ(w->Document()->ChangeCount(), 2);
    EXPECT_EQ(w->Document()->ProjectPath(), m_files.filePath("Work.lumivexProject"));
    EXPECT_FALSE(QFile::exists(w->Document()->ProjectPath())) << "the user's project is not written";
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_EQ(MP_UI_GetSaveTimeLineMode(), 1);
    EXPECT_EQ(MP_UI_GetBufferCompressionMode(), 0);
    EXPECT_EQ(MP_UI_GetUseMultithreadingMode(), 0);
    MP_UI_SetUseMultithreadingMode(1);

    for (int n = 0; n <= 10; ++n)
    {
        SCOPED_TRACE(n);
        const QString folder = Point(n);
        EXPECT_TRUE(QSettings(folder + "/undo.lumivexProject", QSettings::IniFormat).value("IsActualProjectUndo").toBool());
        EXPECT_TRUE(QFileInfo(folder + "/undo.lumivexdata").isDir());
        // The undo project carries no copies of the other points.
        EXPECT_FALSE(QFileInfo::exists(folder + "/undo.lumivexdata/temp0"));
        EXPECT_FALSE(QFileInfo::exists(folder + "/undo.lumivexdata/timeline.ini"));
        const QImage preview(folder + "/undo.png");
        EXPECT_EQ(preview.size(), QSize(266, 199)) << "a third of the 800-pixel screen, at 4 : 3";
        EXPECT_EQ(QFileInfo(folder + "/undo.dat").size(), 115200);
        EXPECT_FALSE(QSettings(folder + "/datetime.ini", QSettings::IniFormat).value("datetime").toString().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(Point(11)));
    // Each point holds its own document.
    EXPECT_EQ(w->m_pTimelineDock->m_vLabels.size(), 11);
    EXPECT_EQ(w->m_pTimelineDock->m_iLastIndex, 10);
    EXPECT_TRUE(w->m_pTimelineDock->m_vLabels[10]->m_bChecked);
    EXPECT_EQ(w->m_pTimelineDock->m_vGroupBoxes[10]->title(),
              QSettings(Point(10) + "/datetime.ini", QSettings::IniFormat).value("datetime").toString());
    window_grab_support::GrabInto(QStringLiteral("ui_documents"), w, QStringLiteral("undo_points_window"));
    window_grab_support::GrabInto(QStringLiteral("ui_documents"), w->m_pTimelineDock, QStringLiteral("undo_points_timeline"));
}

// "Ansicht -> Timeline" after a point was set: the timeline docks along the bottom of the window (no
// window of its own over the menus and tool bars) and lists the point with its thumbnail.
TEST_F(UndoPoints, TimelineDocksInTheWindowAndListsThePointsSetBeforeItOpened)
{
    window_grab_support::UseProgramIcons();
    w->timelineAct->setChecked(false);
    LoadBracket();
    Change(3);
    w->Document()->SetChangeCount(5);
    Click(w->setUndoAct);
    ASSERT_EQ(w->Document()->UndoLevel(), 0);
    HDRTimelineDockWidget* dock = w->m_pTimelineDock;
    ASSERT_FALSE(dock->isVisible());
    ClickTimelineEntry();
    ASSERT_TRUE(dock->isVisible());
    EXPECT_FALSE(dock->isWindow());
    EXPECT_FALSE(dock->isFloating());
    EXPECT_EQ(w->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(dock->geometry().intersects(w->menuBar()->geometry()));
    ASSERT_EQ(dock->m_vLabels.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dock->m_vLabels[0]->isVisible(); }));
    const QRect thumb(dock->m_vLabels[0]->mapTo(dock, QPoint(0, 0)), dock->m_vLabels[0]->size());
    EXPECT_TRUE(dock->rect().contains(thumb)) << thumb.x() << "," << thumb.y();
    EXPECT_FALSE(dock->m_vLabels[0]->pixmap().isNull());
    EXPECT_EQ(dock->m_vGroupBoxes[0]->title(),
              QSettings(Point(0) + "/datetime.ini", QSettings::IniFormat).value("datetime").toString());
    window_grab_support::GrabInto(QStringLiteral("ui_documents"), w, QStringLiteral("timeline_docked_window"));
}

TEST_F(UndoPoints, GetUndoOfOnePointOpensItAndDeletesIt)
{
    LoadBracket();
    // A point whose commit fails is no point: the level stays, no entry, nothing to take back.
    {
        CAutoContinue answer;
        const QString blocker = CProjectCommit::Temporary(CProjectCommit::JournalPath(Point(0) + "/undo.lumivexProject"));
        QDir().mkpath(blocker + "/x");
        Click(w->setUndoAct);
        QDir(blocker).removeRecursively();
    }
    EXPECT_EQ(w->Document()->UndoLevel(), -1);
    EXPECT_FALSE(w->getUndoAct->isEnabled());
    EXPECT_EQ(IconName(), QStringLiteral("UndoLaden"));
    EXPECT_TRUE(w->m_pTimelineDock->m_vLabels.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Point(0) + "/undo.lumivexProject"));
    Change(11);
    Click(w->setUndoAct);
    ASSERT_EQ(w->Document()->UndoLevel(), 0);
    // The buffers as stored (the save's transform is applied to them in place).
    const SSeriesData saved = SeriesDataOf(w->Document()->Series());
    Change(22);
    ASSERT_FALSE(SeriesDataOf(w->Document()->Series()) == saved);
    Click(w->getUndoAct);
    ASSERT_NE(w->Document()->Series(), nullptr);
    // The point's data replaced the changed document (its address tells nothing: the opened series may
    // take the place the freed one left).
    EXPECT_TRUE(SeriesDataOf(w->Document()->Series()) == saved);
    EXPECT_FALSE(QFileInfo::exists(Point(0)));
    EXPECT_EQ(w->Document()->UndoLevel(), -1);
    EXPECT_FALSE(w->getUndoAct->isEnabled());
    EXPECT_EQ(IconName(), QStringLiteral("UndoLaden"));
    EXPECT_TRUE(w->m_pTimelineDock->m_vLabels.isEmpty());
    EXPECT_TRUE(w->Document()->ProjectPath().isEmpty());
}

// A point loaded from the timeline opens a new document, which hides the timeline: its menu entry is
// unchecked with it, and one click opens it again. Closed with its own button, likewise; made floating,
// it stays checked.
TEST_F(UndoPoints, OneClickOpensTheTimelineAgainAfterAPointWasLoadedFromIt)
{
    w->timelineAct->setChecked(false);
    LoadBracket();
    for (short n = 0; n < 2; ++n)
    {
        Change(n + 1);
        Click(w->setUndoAct);
    }
    HDRTimelineDockWidget* dock = w->m_pTimelineDock;
    ClickTimelineEntry();
    ASSERT_TRUE(dock->isVisible());
    ASSERT_EQ(dock->m_vLoadButtons.size(), 2);
    QTest::mouseClick(dock->m_vLoadButtons[0], Qt::LeftButton);
    ASSERT_NE(w->Document()->Series(), nullptr);
    EXPECT_TRUE(dock->isHidden());
    EXPECT_FALSE(w->timelineAct->isChecked());
    ClickTimelineEntry();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(w->timelineAct->isChecked());
    EXPECT_EQ(dock->m_vLabels.size(), 2);
    EXPECT_TRUE(dock->m_vLabels[0]->m_bChecked);
    window_grab_support::GrabInto(QStringLiteral("ui_documents"), w, QStringLiteral("timeline_open_after_load"));

    // Made floating and docked again (each hides and shows it), it stays open and checked.
    for (bool floating : {true, false})
    {
        dock->setFloating(floating);
        EXPECT_TRUE(dock->isVisible()) << floating;
        EXPECT_TRUE(w->timelineAct->isChecked()) << floating;
    }
    ASSERT_TRUE(dock->close());
    EXPECT_FALSE(w->timelineAct->isChecked());
    ClickTimelineEntry();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(w->timelineAct->isChecked());
}

// The entries' dates are written as the interface's language writes them, in German as in French.
TEST_F(UndoPoints, TimelineDatesFollowTheInterfaceLanguage)
{
    window_grab_support::UseProgramIcons();
    const QLocale before;
    w->timelineAct->setChecked(false);
    LoadBracket();
    HDRTimelineDockWidget* dock = w->m_pTimelineDock;
    ClickTimelineEntry();
    ASSERT_TRUE(dock->isVisible());
    for (const char* language : {"de_DE", "fr_FR"})
    {
        SCOPED_TRACE(language);
        const QLocale locale{QLatin1String(language)};
        QLocale::setDefault(locale);
        // The day may turn while the point is set: either day's date is right.
        const QDate first = QDate::currentDate();
        Change(short(dock->m_vLabels.size() + 1));
        Click(w->setUndoAct);
        const QDate last = QDate::currentDate();
        ASSERT_FALSE(dock->m_vGroupBoxes.isEmpty());
        const QString title = dock->m_vGroupBoxes.last()->title();
        const QString date = title.section(QStringLiteral(" - "), 0, 0);
        EXPECT_TRUE(date == CUndoPoint::StampText(QDateTime(first, QTime())).section(QStringLiteral(" - "), 0, 0) ||
                    date == CUndoPoint::StampText(QDateTime(last, QTime())).section(QStringLiteral(" - "), 0, 0))
            << title.toStdString();
        EXPECT_TRUE(date.contains(locale.monthName(last.month(), QLocale::ShortFormat)) ||
                    date.contains(locale.monthName(first.month(), QLocale::ShortFormat)))
            << title.toStdString();
        EXPECT_FALSE(date.contains(QLocale::c().dayName(last.dayOfWeek(), QLocale::ShortFormat))) << title.toStdString();
        EXPECT_EQ(title, QSettings(Point(w->Document()->UndoLevel()) + "/datetime.ini", QSettings::IniFormat)
                             .value("datetime")
                             .toString());
        window_grab_support::GrabInto(QStringLiteral("ui_documents"), dock,
                                      QStringLiteral("timeline_dates_") + QLatin1String(language));
    }
    QLocale::setDefault(before);
}

// The timeline's load button opens point 1 of three and keeps all entries; "Projekt speichern" then
// writes the user's project, not the point. A damaged point is refused and nothing is deleted.
TEST_F(UndoPoints, LoadButtonRestoresAPointAndSavingWritesTheUsersProject)
{
    LoadBracket();
    const QString work = m_files.filePath("Work.lumivexProject");
    w->Document()->SetProjectPath(work);
    SSeriesData points[3];
    for (int n = 0; n < 3; ++n)
    {
        Change(short(100 + n));
        Click(w->setUndoAct);
        points[n] = SeriesDataOf(w->Document()->Series());
    }
    Change(555);
    w->saveProjectAct->setEnabled(false);
    const QByteArray pointFile = ReadAll(Point(1) + "/undo.lumivexProject");
    // The change counter is 2 right after a point: the button sets no further point.
    QTest::mouseClick(w->m_pTimelineDock->m_vLoadButtons[1], Qt::LeftButton);
    ASSERT_NE(w->Document()->Series(), nullptr);
    EXPECT_TRUE(SeriesDataOf(w->Document()->Series()) == points[1]);
    EXPECT_EQ(w->m_pTimelineDock->m_vLabels.size(), 3);
    EXPECT_EQ(w->m_pTimelineDock->m_iLastIndex, 2);
    EXPECT_EQ(w->Document()->UndoLevel(), 2);
    EXPECT_TRUE(w->m_pTimelineDock->m_vLabels[1]->m_bChecked);
    EXPECT_FALSE(w->m_pTimelineDock->m_vLabels[2]->m_bChecked);
    EXPECT_TRUE(w->getUndoAct->isEnabled());
    EXPECT_EQ(w->Document()->ProjectPath(), work);
    EXPECT_FALSE(QFileInfo::exists(Point(3)));
    w->saveProjectAct->setEnabled(true);
    w->saveProjectAct->trigger();
    EXPECT_TRUE(QFile::exists(work));
    EXPECT_FALSE(QSettings(work, QSettings::IniFormat).value("IsActualProjectUndo").toBool());
    EXPECT_EQ(ReadAll(Point(1) + "/undo.lumivexProject"), pointFile);

    // A damaged newest point: a warning, the document stays, nothing is deleted.
    QFile::remove(Point(2) + "/undo.lumivexdata/CMap0001.dat");
    CExposureSeries* open = w->Document()->Series();
    m_boxTexts.clear();
    Click(w->getUndoAct);
    ASSERT_EQ(m_boxTexts.size(), 1);
    EXPECT_TRUE(m_boxTexts[0].startsWith(QStringLiteral("Projektdateien unvollständig."))) << m_boxTexts[0].toStdString();
    EXPECT_EQ(w->Document()->Series(), open);
    EXPECT_TRUE(QFileInfo::exists(Point(2) + "/undo.lumivexProject"));
    EXPECT_EQ(w->Document()->UndoLevel(), 2);
    EXPECT_EQ(w->m_pTimelineDock->m_vLabels.size(), 3);
    EXPECT_FALSE(w->m_pTimelineDock->m_bLoadingUndo);
    EXPECT_EQ(w->Document()->ProjectPath(), work);
}

// Every point that cannot be set is told in the progress window, whatever the reason: a link in
// place of "temp0" (nothing is written where it leads) or a file where the folder goes (a folder that
// cannot be written, as root too). The level stays and the timeline gets no entry. A point whose
// folder was swapped for a link is not opened through it.
TEST_F(UndoPoints, EveryFailedPointIsToldAndNoLinkIsFollowed)
{
    LoadBracket();
    const QString outside = m_files.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    {
        QFile mine(outside + "/undo.lumivexProject");
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        ASSERT_EQ(mine.write("mine"), 4);
    }
    struct
    {
        const char* name;
        std::function<bool()> make;
        const char* told;
    } cases[] = {
        {"link", [&] { return QFile::link(outside, Point(0)); }, "symbolischer Verweis"},
        {"file", [&] { QFile f(Point(0)); return f.open(QIODevice::WriteOnly) && f.write("x") == 1; }, "kein Ordner"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        QString log;
        {
            CAutoContinue answer(QStringLiteral("undo_point_refused_") + QString::fromLatin1(c.name));
            Change(5);
            Click(w->setUndoAct);
            log = answer.Log();
        }
        EXPECT_TRUE(log.contains(QStringLiteral("Der Undo-Punkt wurde nicht gesetzt.")) && log.contains(c.told))
            << log.toStdString();
        EXPECT_EQ(w->Document()->UndoLevel(), -1);
        EXPECT_FALSE(w->getUndoAct->isEnabled());
        EXPECT_TRUE(w->m_pTimelineDock->m_vLabels.isEmpty());
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("undo.lumivexProject")});
        EXPECT_EQ(ReadAll(outside + "/undo.lumivexProject"), QByteArray("mine"));
        ASSERT_TRUE(QFile::remove(Point(0)));
    }

    // A point set, then its folder moved away and a link to it put in its place.
    Change(7);
    Click(w->setUndoAct);
    ASSERT_EQ(w->Document()->UndoLevel(), 0);
    ASSERT_TRUE(QDir().rename(Point(0), outside + "/point"));
    ASSERT_TRUE(QFile::link(outside + "/point", Point(0)));
    Change(8);
    const SSeriesData changed = SeriesDataOf(w->Document()->Series());
    m_boxTexts.clear();
    Click(w->getUndoAct);
    ASSERT_EQ(m_boxTexts.size(), 1);
    EXPECT_TRUE(m_boxTexts[0].contains(QStringLiteral("symbolischer Verweis"))) << m_boxTexts[0].toStdString();
    EXPECT_TRUE(SeriesDataOf(w->Document()->Series()) == changed);
    EXPECT_EQ(w->Document()->UndoLevel(), 0);
    EXPECT_TRUE(QFileInfo(Point(0)).isSymLink());
    EXPECT_TRUE(QFileInfo(outside + "/point/undo.lumivexProject").isFile());
}

// A point whose project, preview or thumbnail could not be written is not set: the progress window
// says so with the reason, naming "temp0" of the data folder (never the descriptor the point is
// written through), never that the project was saved, and the log has the same line.
TEST_F(UndoPoints, APointWhoseProjectOrPictureFailedIsNotSetAndTheWindowAndLogSayWhy)
{
    LoadBracket();
    struct
    {
        const char* name;
        const char* blocked; // a folder where the point's temporary goes
    } cases[] = {
        {"project", "undo.lumivexProject.part"},
        {"preview", "undo.png.part.png"},
        {"thumbnail", "undo.dat.part"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(Point(0) + "/" + c.blocked));
        QString window;
        ::testing::internal::CaptureStdout();
        {
            CAutoContinue answer(QStringLiteral("undo_point_not_set_") + QString::fromLatin1(c.name));
            Change(9);
            Click(w->setUndoAct);
            window = answer.Log();
        }
        const QString log = QString::fromStdString(::testing::internal::GetCapturedStdout());
        // The window's text as it stood each time its continue button showed.
        QStringList lines = window.split('\n').filter(QStringLiteral("Der Undo-Punkt wurde nicht gesetzt. "));
        lines.removeDuplicates();
        ASSERT_EQ(lines.size(), 1) << window.toStdString();
        const QString told = lines[0].mid(lines[0].indexOf(QStringLiteral("Der Undo-Punkt")));
        EXPECT_TRUE(told.contains(Point(0))) << told.toStdString();
        EXPECT_TRUE(log.contains(told)) << log.toStdString();
        EXPECT_FALSE(window.contains(QStringLiteral("/proc/self/fd"))) << window.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Undo-Punkt wurde nicht gesetzt. /proc")));
        EXPECT_FALSE(window.contains(QStringLiteral("Projekt gespeichert"))) << window.toStdString();
        EXPECT_EQ(w->Document()->UndoLevel(), -1);
        EXPECT_TRUE(w->m_pTimelineDock->m_vLabels.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Point(0) + "/undo.lumivexProject"));
        ASSERT_TRUE(QDir(Point(0)).removeRecursively());
    }
}

// With "1" as the maximum the newest point is kept as temp0; the question comes only when asking is
// allowed and the safety option is on, and "Nein" deletes nothing.
TEST_F(UndoPoints, AutomaticDeletionKeepsTheNewestWithinTheMaximum)
{
    LoadBracket();
    w->m_pOptionsWindow->m_pUndoMaxAmount->setCurrentIndex(0);
    w->m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    AppOptions()->Change(CAppOptions::eAutomatics, [&](SAppOptions& o) { o.automatics.bSafetyQuestions = w->m_pOptionsWindow->m_pAutoSafeBoxCheckBox->isChecked(); });
    AnswerBoxesWith(QStringLiteral("Nein"));
    Change(1);
    Click(w->setUndoAct);
    Change(2);
    Click(w->setUndoAct);
    EXPECT_EQ(m_boxTexts.size(), 1) << "a single point is never deleted, so the first asks nothing";
    EXPECT_TRUE(m_boxTexts.value(0).startsWith(QStringLiteral("Es steht nur noch wenig Speicher")));
    EXPECT_EQ(w->Document()->UndoLevel(), 1);
    EXPECT_TRUE(QFileInfo::exists(Point(1)));

    // Asked again: "Nein" deletes nothing and starts no progress window.
    std::vector<std::pair<quint32, quint32>> started;
    HDRProgressThread::sm_startedForTesting = [&started](quint32 count, quint32 delay) { started.emplace_back(count, delay); };
    m_boxTexts.clear();
    w->AutoDeleteTimeline(true);
    EXPECT_EQ(m_boxTexts.size(), 1);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(w->Document()->UndoLevel(), 1);
    HDRProgressThread::sm_startedForTesting = nullptr;

    // Without the safety option the deletion runs at once.
    w->m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(false);
    AppOptions()->Change(CAppOptions::eAutomatics, [&](SAppOptions& o) { o.automatics.bSafetyQuestions = w->m_pOptionsWindow->m_pAutoSafeBoxCheckBox->isChecked(); });
    m_boxTexts.clear();
    Change(3);
    Click(w->setUndoAct);
    const SSeriesData newest = SeriesDataOf(w->Document()->Series());
    EXPECT_TRUE(m_boxTexts.isEmpty());
    EXPECT_EQ(w->Document()->UndoLevel(), 0);
    EXPECT_EQ(w->m_pTimelineDock->m_vLabels.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(Point(0)));
    EXPECT_FALSE(QFileInfo::exists(Point(1)));
    EXPECT_FALSE(QFileInfo::exists(Point(2)));
    CExposureSeries* loaded = nullptr;
    ASSERT_TRUE(CProjectFile::Load(Point(0) + "/undo.lumivexProject", &loaded));
    EXPECT_TRUE(SeriesDataOf(loaded) == newest);
    delete loaded;

    // Asked with the safety option on, but called without asking (the options' path): no question.
    w->m_pOptionsWindow->m_pAutoSafeBoxCheckBox->setChecked(true);
    AppOptions()->Change(CAppOptions::eAutomatics, [&](SAppOptions& o) { o.automatics.bSafetyQuestions = w->m_pOptionsWindow->m_pAutoSafeBoxCheckBox->isChecked(); });
    Change(4);
    Click(w->setUndoAct); // "Nein": two points stay
    ASSERT_EQ(w->Document()->UndoLevel(), 1);
    m_boxTexts.clear();
    HDRProgressThread::sm_startedForTesting = [&started](quint32 count, quint32 delay) { started.emplace_back(count, delay); };
    w->AutoDeleteTimeline(false);
    HDRProgressThread::sm_startedForTesting = nullptr;
    EXPECT_TRUE(m_boxTexts.isEmpty());
    EXPECT_EQ(w->Document()->UndoLevel(), 0);
    // One progress service of one category, shown at once.
    EXPECT_EQ(started, (std::vector<std::pair<quint32, quint32>>{{1u, 0u}}));
}

// The film type, its intensity and graining come back as the user left them, and with them the
// picture (bit for bit the one the same choice renders in the reopened document): from the saved
// project, and from the undo point through the timeline's load button and "Undopunkt holen". A project
// without the film keys opens with no film type as ever; one whose film entry is not in the list opens
// with none and says so in the log.
TEST_F(UndoPoints, TheFilmTypeComesBackWithTheProjectAndTheUndoPoint)
{
    // The reloads ask nothing (the suite puts the switch back).
    MP_UI_SetAskForSaveProjectMode(0);
    LoadBracket();
    Click(w->postProcessingAct);
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_TRUE(dock->isVisible());
    const auto picture = [this]
    {
        w->Document()->FinishMainRenders();
        QApplication::processEvents();
        w->Document()->FinishMainRenders();
        const SharedSamples shown = w->Document()->ResultSamples();
        return shown ? std::vector<unsigned short>(shown->Data(), shown->Data() + shown->SampleCount())
                     : std::vector<unsigned short>();
    };
    // The user opens the film section in expert mode.
    QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
    if (!dock->m_apLookCollapsibles[1]->IsOpened())
        QTest::mouseClick(dock->m_apLookCollapsibles[1]->m_pHeader, Qt::LeftButton);
    GUI::CComboBox* films = dock->m_pFilmTypeComboBox;
    HDRSlider* intensity = dock->m_pFilmTypeIntensitySlider;
    HDRSlider* grain = dock->m_pFilmTypeGrainSlider;
    ASSERT_TRUE(films->isVisible());
    ASSERT_EQ(films->currentIndex(), 0);
    // The film's intensity and grain show with its list, whole within the dock's width.
    for (HDRSlider* slider : {intensity, grain})
    {
        ASSERT_TRUE(slider->isVisible());
        ASSERT_TRUE(slider->Bar()->isVisible());
        EXPECT_LE(slider->width(), 285);
        EXPECT_TRUE(dock->m_pFilmTypeGroupBox->rect().contains(
            QRect(slider->mapTo(dock->m_pFilmTypeGroupBox, QPoint()), slider->size())));
    }
    // A bar takes one key press in 100 ms (a held key's repeats would flood the renders); the user's
    // presses here come faster than a hand's, and each must count.
    intensity->Bar()->m_dKeyDelay = 0.0;
    grain->Bar()->m_dKeyDelay = 0.0;
    // No film type (the reset button), and the user's film: "Farbe - Diafilm brillant" (past the
    // separator), a weaker intensity (a click on the bar's first third), more grain (a key). Each gives
    // the picture it renders; with `steps`, also the pictures of the entry alone and after the
    // intensity, for a look at what each slider does.
    const auto noFilm = [&]
    {
        if (dock->m_pFilmTypeResetButton->isEnabled())
            QTest::mouseClick(dock->m_pFilmTypeResetButton, Qt::LeftButton);
        EXPECT_EQ(films->currentIndex(), 0);
        return picture();
    };
    std::vector<unsigned short> entryOnly, weaker;
    const auto userFilm = [&](bool steps = false)
    {
        films->setFocus();
        QTest::keyClick(films, Qt::Key_Down);
        EXPECT_EQ(films->currentText(), QStringLiteral("Farbe - Diafilm brillant"));
        if (steps)
            entryOnly = picture();
        QTest::mouseClick(intensity->Bar(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(intensity->Bar()->width() * 3 / 10, intensity->Bar()->height() / 2));
        if (steps)
            weaker = picture();
        grain->Bar()->setFocus();
        QTest::keyClick(grain->Bar(), Qt::Key_Right);
        return picture();
    };
    const std::vector<unsigned short> plain = noFilm();
    ASSERT_FALSE(plain.empty());
    const std::vector<unsigned short> film = userFilm(true);
    const int intensityValue = intensity->GetValueInt();
    const int grainValue = grain->GetValueInt();
    ASSERT_GT(intensityValue, 20);
    ASSERT_LT(intensityValue, 40);
    ASSERT_EQ(grainValue, grain->GetCenterValueInt() + 10);
    ASSERT_EQ(film.size(), plain.size());
    ASSERT_NE(entryOnly, plain);
    EXPECT_NE(weaker, entryOnly) << "the intensity changes the picture";
    EXPECT_NE(film, weaker) << "the grain changes the picture";
    window_grab_support::GrabInto(QStringLiteral("ui_documents"), dock->m_pContentWidget,
                                  QStringLiteral("film_type_sliders"));
    noFilm();

    // After a reload: the list's entry, the two sliders and what a render reads; the picture against
    // the one the same choice renders now. Leaves no film type chosen.
    const auto expectFilm = [&](bool chosen)
    {
        const std::vector<unsigned short> restored = picture();
        EXPECT_EQ(films->currentText(),
                  chosen ? QStringLiteral("Farbe - Diafilm brillant") : QStringLiteral("Kein Filmtyp"));
        EXPECT_EQ(films->currentIndex(), chosen ? 2 : 0);
        EXPECT_EQ(DocumentSettings()->FilmType().iType, chosen ? 1 : 0);
        EXPECT_EQ(dock->m_pFilmTypeResetButton->isEnabled(), chosen);
        if (chosen)
        {
            EXPECT_EQ(intensity->GetValueInt(), intensityValue);
            EXPECT_EQ(grain->GetValueInt(), grainValue);
            EXPECT_EQ(DocumentSettings()->FilmType().fIntensity, intensity->GetValueF());
            EXPECT_EQ(DocumentSettings()->FilmType().fGraining, grain->GetValueF());
            const std::vector<unsigned short> without = noFilm();
            EXPECT_NE(restored, without);
            EXPECT_TRUE(restored == userFilm()) << "the picture with the film";
        }
        else
        {
            EXPECT_NE(restored, userFilm());
            EXPECT_TRUE(restored == noFilm()) << "the picture without a film";
        }
        noFilm();
    };
    const QString project = m_files.filePath("Film.lumivexProject");
    HDRTimelineDockWidget* timeline = w->m_pTimelineDock;
    const struct
    {
        const char* way;
        std::function<void()> reload;
    } ways[] = {
        {"project",
         [&]
         {
             w->Document()->SetProjectPath(project);
             ASSERT_TRUE(w->saveProjectFile());
             const QSettings file(project, QSettings::IniFormat);
             EXPECT_EQ(file.value("PostProcessingDock/FilmTyp").toInt(), 2);
             noFilm();
             ASSERT_TRUE(w->newProject());
             w->openProject(project);
         }},
        {"timeline",
         [&]
         {
             Click(w->setUndoAct);
             const int level = w->Document()->UndoLevel();
             noFilm();
             // No further point before the load.
             w->Document()->SetChangeCount(2);
             QTest::mouseClick(timeline->m_vLoadButtons[level], Qt::LeftButton);
         }},
        {"Undopunkt holen",
         [&]
         {
             Click(w->setUndoAct);
             noFilm();
             Click(w->getUndoAct);
         }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.way);
        userFilm();
        way.reload();
        ASSERT_NE(w->Document()->Series(), nullptr);
        expectFilm(true);
    }

    // The project without the film keys, and with an entry the list does not have.
    const struct
    {
        const char* name;
        std::function<void(QSettings&)> edit;
        const char* logged;
    } files[] = {
        {"without the keys",
         [](QSettings& s)
         {
             for (const char* key : {"FilmTyp", "FilmTypIntensitySlider", "FilmTypGrainingSlider"})
                 s.remove(QStringLiteral("PostProcessingDock/") + QLatin1String(key));
         },
         ""},
        {"an entry not in the list", [](QSettings& s) { s.setValue("PostProcessingDock/FilmTyp", 42); },
         "Project: film type 42 is not in the list; no film type\n"},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        // The film in the file, then the file edited.
        userFilm();
        ASSERT_TRUE(w->saveProjectFile());
        {
            QSettings settings(project, QSettings::IniFormat);
            ASSERT_EQ(settings.value("PostProcessingDock/FilmTyp").toInt(), 2);
            file.edit(settings);
        }
        ASSERT_TRUE(w->newProject());
        ::testing::internal::CaptureStdout();
        w->openProject(project);
        const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
        ASSERT_NE(w->Document()->Series(), nullptr);
        EXPECT_EQ(out.count(QStringLiteral("Project: ")), *file.logged ? 1 : 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(file.logged))) << out.toStdString();
        expectFilm(false);
    }
    QTest::mouseClick(dock->m_pFinishModeButton, Qt::LeftButton);
}

// Projects keep no undo points, whatever the stored undo option says (on, its default): a project
// saved with two points through "Projekt speichern unter..." holds none, and opened again its
// timeline is empty; the options window's undo box offers no choice.
TEST_F(UndoPoints, AProjectSavedWithUndoPointsReopensWithAnEmptyTimeline)
{
    MP_UI_SetAskForSaveProjectMode(0);
    HDROptionsWindow* options = w->m_pOptionsWindow;
    options->cancelClicked(); // the stored options read again
    EXPECT_TRUE(AppOptions()->Get()->program.bUndoSave);
    EXPECT_FALSE(options->m_pUndoSaveCheckBox->isChecked());
    EXPECT_FALSE(options->m_pUndoSaveCheckBox->isEnabled());
    LoadBracket();
    for (short n = 0; n < 2; ++n)
    {
        Change(short(n + 1));
        Click(w->setUndoAct);
    }
    ASSERT_EQ(w->Document()->UndoLevel(), 1);
    ASSERT_EQ(w->m_pTimelineDock->m_vLabels.size(), 2);
    const QString project = m_files.filePath("Work.lumivexProject");
    CDialogAnswerer::SetFileAnswerer([&](const CDialogAnswerer::SFileDialogRequest&) { return QStringList{project}; });
    w->saveProjectAsAct->trigger();
    ASSERT_TRUE(QFile::exists(project));
    const QString data = CProjectFile::DataFolderOf(project);
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_FALSE(QFileInfo::exists(data + "/temp0"));
    EXPECT_FALSE(QFileInfo::exists(data + "/temp1"));
    EXPECT_FALSE(QFileInfo::exists(data + "/timeline.ini"));

    ASSERT_TRUE(w->newProject());
    EXPECT_TRUE(w->m_pTimelineDock->m_vLabels.isEmpty());
    w->openProjectAct->trigger();
    ASSERT_NE(w->Document()->Series(), nullptr);
    EXPECT_EQ(w->Document()->ProjectPath(), project);
    EXPECT_EQ(w->Document()->UndoLevel(), -1);
    EXPECT_TRUE(w->m_pTimelineDock->m_vLabels.isEmpty());
    EXPECT_FALSE(w->getUndoAct->isEnabled());
}

// The RAW window's option sets temp0 before the window shows.
TEST_F(UndoPoints, RawWindowOptionSetsThePointBeforeTheWindow)
{
    LoadBracket();
    for (bool undo : {false, true})
    {
        SCOPED_TRACE(undo);
        w->m_pOptionsWindow->m_pAutoUndoBeforeRawCheckBox->setChecked(undo);
        bool pointWhenShown = false;
        CToolWindowOpeners::SetModalRunner([&](QDialog*) { pointWhenShown = QFileInfo::exists(Point(0) + "/undo.dat"); });
        w->ToolWindows().RawModule();
        EXPECT_EQ(pointWhenShown, undo);
        EXPECT_EQ(w->Document()->UndoLevel(), undo ? 0 : -1);
    }
}
