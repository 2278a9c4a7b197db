// The tool-window openers: usage counters, the paused preset tiles, the undo point before the RAW
// window, the scratch buffer released under the engine lock, the bracket browser's three results and
// the options' recomputation.
#include <QAction>
#include "windows/tools/CToolWindowOpeners.h"
#include "document/CDocument.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>

#include <cstdint>

#include "services/CDialogAnswerer.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "engine_held_elsewhere.h"
#include "mainwindow_support.h"

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "windows/raw/CRawModule.h"
#include "windows/viewers/CSequencePlayer.h"
#include "windows/info/HDRAboutWindow.h"
#include "windows/batch/HDRBatchWindow.h"
#include "windows/info/HDRBenchmarkWindow.h"
#include "preview/HDRImagePreview.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/viewers/HDRPanoramaView.h"
#include "windows/browser/HDRPresetCombineWindow.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "presets_support.h"
#include "windows/info/HDRRawformatWindow.h"
#include "mainwindow/HDRShortcutWindow.h"
#include "services/HDRStatistic.h"
#include "windows/info/HDRStatisticWindow.h"

namespace
{
class RecordingStatistic : public HDRStatistic
{
public:
    void HandleValue(const QString& name, int value) override { m_values[name] += value; }
    QMap<QString, int> m_values;
};
} // namespace

// One main window for the suite: the openers run their windows through the modal runner, so the
// window comes back unchanged but for the option a test sets, which each test starts from again.
class ToolWindowOpeners : public FreshHome
{
protected:
    static void SetUpTestSuite()
    {
        MP_UI_Init("", 1);
        HDRMainWindow* w = s_window.Build();
        s_autoUndoBeforeRaw = w->m_pOptionsWindow->m_pAutoUndoBeforeRawCheckBox->isChecked();
        s_pStatistic = w->m_pHDRStatistic;
    }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        MP_UI_Init("", 1);
        WatchModalWindows();
        HDRMainWindow* w = s_window.Get();
        ASSERT_NE(w, nullptr);
        w->m_pOptionsWindow->m_pAutoUndoBeforeRawCheckBox->setChecked(s_autoUndoBeforeRaw);
        w->m_pHDRStatistic = s_pStatistic;
    }
    // Records the windows the main window opens as modal, instead of running them.
    void WatchModalWindows()
    {
        CToolWindowOpeners::SetModalRunner(
            [this](QDialog* window)
            {
                m_opened << window;
                if (m_pWindow)
                    m_hooksWhenShown = m_pWindow->m_listHookCalls;
            });
    }
    void TearDown() override
    {
        CToolWindowOpeners::SetModalRunner(nullptr);
        FreshHome::TearDown();
    }
    QList<QDialog*> m_opened;
    HDRMainWindow* m_pWindow = nullptr;
    QStringList m_hooksWhenShown;
    static CSharedWindow s_window;
    static bool s_autoUndoBeforeRaw;
    static HDRStatistic* s_pStatistic;
};
CSharedWindow ToolWindowOpeners::s_window;
bool ToolWindowOpeners::s_autoUndoBeforeRaw = false;
HDRStatistic* ToolWindowOpeners::s_pStatistic = nullptr;

TEST_F(ToolWindowOpeners, EachOpensItsWindowCountsAndPausesTheTiles)
{
    HDRMainWindow* w = s_window.Get();
    RecordingStatistic statistic;
    w->m_pHDRStatistic = &statistic;
    struct SOpener
    {
        const char* pName;
        void (CToolWindowOpeners::*pSlot)();
        QDialog* pWindow;
        const char* pCounter; // null: not counted
        bool bPauses;
    };
    const SOpener openers[] = {
        {"about", &CToolWindowOpeners::About, w->m_pAboutWindow, "m_iAboutOpened", false},
        {"panorama", &CToolWindowOpeners::PanoramaView, w->m_pPanoramaView, "m_iPanoramaViewerOpened", true},
        {"sequence", &CToolWindowOpeners::SequencePlayer, w->m_pSequencePlayer, "m_iSequencePlayerOpened", true},
        {"benchmark", &CToolWindowOpeners::Benchmark, w->m_pBenchmarkWindow, "m_iBenchmarkOpened", false},
        {"statistic", &CToolWindowOpeners::Statistic, w->m_pStatisticWindow, nullptr, false},
        {"shortcut", &CToolWindowOpeners::Shortcut, w->m_pShortcutWindow, nullptr, false},
        {"rawformat", &CToolWindowOpeners::Rawformat, w->m_pRawformatWindow, nullptr, false},
        {"raw module", &CToolWindowOpeners::RawModule, w->m_pRawModule, "m_iRawWindowOpened", true},
        {"options", &CToolWindowOpeners::Properties, w->m_pOptionsWindow, "m_iOptionsOpened", false},
        {"preset combiner", &CToolWindowOpeners::PresetCombine, w->m_pPresetCombineWindow, nullptr, false},
    };
    w->show();
    for (bool presetsVisible : {false, true})
    {
        w->updateDockWidgets(presetsVisible ? HDRMainWindow::eDockPresets : HDRMainWindow::eDockNone);
        for (const SOpener& o : openers)
        {
            SCOPED_TRACE(std::string(o.pName) + (presetsVisible ? " tiles shown" : " tiles hidden"));
            m_opened.clear();
            statistic.m_values.clear();
            // A pause stops the running schedule and starts it again; without one it keeps running.
            CPresetScheduleProbe schedule(w->m_pPresetsDockWidget);
            w->m_pPresetsDockWidget->m_PreviewTimer.start(1000);
            (w->ToolWindows().*o.pSlot)();
            ASSERT_EQ(m_opened.size(), 1);
            EXPECT_EQ(m_opened.first(), o.pWindow);
            if (o.pCounter)
                EXPECT_EQ(statistic.m_values, (QMap<QString, int>{{QLatin1String(o.pCounter), 1}}));
            else
                EXPECT_TRUE(statistic.m_values.isEmpty());
            const int paused = o.bPauses && presetsVisible ? 1 : 0;
            EXPECT_EQ(schedule.m_iRestarts, paused);
            EXPECT_EQ(w->m_pPresetsDockWidget->m_PreviewTimer.interval(), paused ? 20 : 1000);
            w->m_pPresetsDockWidget->m_PreviewTimer.stop();
        }
    }
    w->m_pHDRStatistic = nullptr;
}

TEST_F(ToolWindowOpeners, RawWindowSetsTheUndoPointFirstWhenAsked)
{
    HDRMainWindow* w = s_window.Get();
    m_pWindow = w;
    for (bool undo : {false, true})
    {
        SCOPED_TRACE(undo);
        w->m_pOptionsWindow->m_pAutoUndoBeforeRawCheckBox->setChecked(undo);
        w->m_listHookCalls.clear();
        w->ToolWindows().RawModule();
        // The undo point is set before the window is shown (a cancelled window keeps it).
        EXPECT_EQ(m_hooksWhenShown.contains(QStringLiteral("setUndo")), undo);
        EXPECT_EQ(w->m_listHookCalls.count(QStringLiteral("setUndo")), undo ? 1 : 0);
    }
}

// The RAW window frees the shared scratch buffer, never beneath a worker that holds the engine, and
// without waiting for it: the worker frees it as it lets go.
TEST_F(ToolWindowOpeners, ScratchBufferIsReleasedOnlyAfterAWorkerLetsGoOfTheEngine)
{
    HDRMainWindow* w = s_window.Get();
    ASSERT_NE(MP_UpdateBuffer(4096), nullptr);
    std::uint64_t sizeAtTheWorkersEnd = 0;
    bool shown = false;
    {
        CEngineHeldElsewhere worker([&] { sizeAtTheWorkersEnd = MP_buffer_size.load(); });
        CToolWindowOpeners::SetModalRunner([&](QDialog*) { shown = true; });
        w->ToolWindows().RawModule();
        EXPECT_TRUE(shown);
    }
    EXPECT_GE(sizeAtTheWorkersEnd, 4096u);
    const MP::EngineLock next;
    EXPECT_EQ(MP_buffer_size.load(), 0u);
}

TEST_F(ToolWindowOpeners, OptionsWithoutApplyRecomputeNothing)
{
    HDRMainWindow* w = s_window.Get();
    for (bool applied : {false, true})
    {
        SCOPED_TRACE(applied);
        CToolWindowOpeners::SetModalRunner([&](QDialog*) { w->m_pOptionsWindow->m_bApplied = applied; });
        w->m_listHookCalls.clear();
        // Without a series nothing is recomputed either way.
        w->ToolWindows().Properties();
        EXPECT_FALSE(w->m_listHookCalls.contains(QStringLiteral("AutoDeleteTimeline")));
    }
}

TEST_F(ToolWindowOpeners, PushToFrontActivatesTheWindow)
{
    HDRMainWindow* w = s_window.Get();
    w->show();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);
    w->pushToFront();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), w);
}

// Openers that load or merge a real bracket: small previews, merged at once. The tests share one window
// (built with the engine started and these options set); each starts on an empty document, a bracket an
// earlier test left dropped by a new project.
class BracketOpeners : public ToolWindowOpeners
{
protected:
    static void SetUpTestSuite()
    {
        MP_UI_Init("", 1);
        const float previewSize = MP_UI_GetPreviewSize();
        const bool previewMode = COptions::getInstance()->m_bPreviewMode;
        const bool realTime = COptions::getInstance()->m_bRealTimeMode;
        SetOptions(0.1f, true, true);
        HDRMainWindow* w = s_window.Build();
        w->resize(900, 700);
        w->show();
        SetOptions(previewSize, previewMode, realTime);
    }
    static void TearDownTestSuite() { s_window.Release(); }
    static void SetOptions(float previewSize, bool previewMode, bool realTime)
    {
        MP_UI_SetPreviewSize(previewSize);
        COptions::getInstance()->m_bPreviewMode = previewMode;
        COptions::getInstance()->m_bRealTimeMode = realTime;
    }
    void SetUp() override
    {
        FreshHome::SetUp();
        WatchModalWindows();
        m_previewSize = MP_UI_GetPreviewSize();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        m_realTime = COptions::getInstance()->m_bRealTimeMode;
        SetOptions(0.1f, true, true);
        w = s_window.Get();
        ASSERT_NE(w, nullptr);
        m_pWindow = w;
        ASSERT_TRUE(s_window.DropBracket());
        w->m_pHDRStatistic = &m_statistic;
    }
    void TearDown() override
    {
        if (w)
            w->m_pHDRStatistic = nullptr;
        ToolWindowOpeners::TearDown();
        SetOptions(m_previewSize, m_previewMode, m_realTime);
    }
    // Exposures of the program's small sample bracket, by index (0: -2 EV, 1: 0 EV, 2: +2 EV).
    static QVector<SExposure> Bracket(std::initializer_list<int> indices)
    {
        const QStringList files = SampleBracket();
        EXPECT_EQ(files.size(), 3);
        QVector<SExposure> entries;
        for (const int i : indices)
        {
            SExposure e;
            e.strFilePath = files.value(i);
            entries << e;
        }
        return entries;
    }

    HDRMainWindow* w = nullptr;
    RecordingStatistic m_statistic;
    float m_previewSize = 0.0f;
    bool m_previewMode = true;
    bool m_realTime = true;
    static CSharedWindow s_window;
};
CSharedWindow BracketOpeners::s_window;

TEST_F(BracketOpeners, BracketBrowserOpensPreparedExposuresFilesOrAnEmptyDocument)
{
    struct SCase
    {
        const char* pName;
        QVector<SExposure> prepared;
        QStringList files;
        int iExposures; // images loaded from files; 0: no series afterwards
    };
    QStringList twoFiles;
    for (const SExposure& e : Bracket({0, 2}))
        twoFiles << e.strFilePath;
    const SCase cases[] = {
        {"prepared exposures win over files", Bracket({0, 1, 2}), twoFiles, 3},
        {"files", {}, twoFiles, 2},
        {"nothing chosen", {}, {}, 0},
        {"nothing loadable", {}, {m_home.path() + QStringLiteral("/missing.jpg")}, 0},
    };
    HDRBatchWindow* browser = w->m_pBatchWindow;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // The browser was left in batch layout and HDR mode by an earlier use.
        browser->setWindowMode(0);
        browser->setHDRMode(1);
        int modeWhenShown = -1, hdrWhenShown = -1;
        CToolWindowOpeners::SetModalRunner(
            [&](QDialog* window)
            {
                m_opened << window;
                modeWhenShown = browser->m_iWindowMode;
                hdrWhenShown = browser->m_iHDRMode;
                browser->m_SeriesToOpen = c.prepared;
                browser->m_SelectedPaths = c.files;
            });
        m_opened.clear();
        m_statistic.m_values.clear();
        w->m_listHookCalls.clear();
        w->saveProjectAct->setEnabled(true);

        w->ToolWindows().ExposureSeriesBrowse();
        ASSERT_EQ(m_opened, QList<QDialog*>{browser});
        EXPECT_EQ(modeWhenShown, 1);
        EXPECT_EQ(hdrWhenShown, 0);
        // A loaded bracket also reports its image size through the host services.
        QMap<QString, int> counted = m_statistic.m_values;
        if (c.iExposures > 0)
        {
            EXPECT_GT(counted.take(QStringLiteral("m_iLargestImageLoaded")), 0);
        }
        EXPECT_EQ(counted, (QMap<QString, int>{{QStringLiteral("m_iImageBrowserOpened"), 1}}));
        if (c.iExposures > 0)
        {
            ASSERT_NE(w->Document()->Series(), nullptr);
            // The loaded images are the chosen ones (a synthetic exposure has no file).
            QStringList loaded;
            for (const CExposure* exposure : w->Document()->Series()->m_vecExposures)
                if (!exposure->m_strFilePath.isEmpty())
                    loaded << exposure->m_strFilePath;
            loaded.sort();
            EXPECT_EQ(loaded.size(), c.iExposures);
            EXPECT_EQ(loaded.first(),
                      c.prepared.isEmpty() ? c.files.first() : c.prepared.first().strFilePath);
            const int inSeries = w->Document()->Series()->m_vecExposures.size();
            EXPECT_TRUE(w->IsHDRStage());
            // An open document stays open beside the browser: a chosen bracket starts a new project
            // first, and while that is not done (the user cancels the question whether to save it)
            // the chosen bracket never mixes into the open one.
            m_opened.clear();
            w->m_listHookCalls.clear();
            int asked = 0;
            CDialogAnswerer::SetBoxAnswerer(
                [&asked](QMessageBox* box)
                {
                    ++asked;
                    box->show();
                    for (QAbstractButton* button : box->buttons())
                        if (button->text() == QStringLiteral("Abbrechen"))
                            button->click();
                    return 0;
                });
            w->ToolWindows().ExposureSeriesBrowse();
            CDialogAnswerer::SetBoxAnswerer(nullptr);
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(w->m_listHookCalls.count(QStringLiteral("newProject")), 1);
            EXPECT_EQ(m_opened, QList<QDialog*>{browser});
            EXPECT_EQ(w->Document()->Series()->m_vecExposures.size(), inSeries);
            delete w->Document()->Series();
            w->Document()->TakeSeries();
        }
        else
        {
            EXPECT_EQ(w->Document()->Series(), nullptr);
            if (c.files.isEmpty())
            {
                EXPECT_FALSE(w->saveProjectAct->isEnabled());
                EXPECT_EQ(w->m_listHookCalls.count(QStringLiteral("newProject")), 1);
            }
        }
    }
}

TEST_F(BracketOpeners, AppliedOptionsMergeAgainThenRefreshTheirStage)
{
    QVector<SExposure> bracket = Bracket({0, 1, 2});
    ASSERT_TRUE(w->prepareExposureSeries());
    w->Document()->Series()->AddSeries(bracket);
    w->postLoad(false, false, false);
    ASSERT_EQ(w->Document()->Series()->m_vecExposures.size(), 3);
    HDRPresetsDockWidget* presets = w->m_pPresetsDockWidget;

    struct SCase
    {
        const char* pName;
        bool bApplied;
        bool bPostStage;
    };
    const SCase cases[] = {
        {"closed without apply, merge stage", false, false},
        {"closed without apply, post-processing stage", false, true},
        {"applied in the merge stage", true, false},
        {"applied in the post-processing stage", true, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        if (c.bPostStage)
            w->postProcessing();
        else
            w->editExposureLatitude();
        ASSERT_EQ(w->IsHDRStage(), !c.bPostStage);
        CToolWindowOpeners::SetModalRunner([&](QDialog*) { w->m_pOptionsWindow->m_bApplied = c.bApplied; });
        // The stage's renders and their change notices are done before the count starts.
        w->Document()->FinishRenders();
        QCoreApplication::processEvents();
        // Merges mark the document changed; so do the preview's own change notices.
        const auto merged = [this] { return w->Document()->ChangeCount() - w->m_pImagePreview->m_iChangeNotifications; };
        const int merges = merged();
        CPresetScheduleProbe schedule(presets);
        w->m_pImagePreview->SetRefreshButtonEnabled(true);
        w->m_listHookCalls.clear();

        w->ToolWindows().Properties();
        // The gallery's picture renders on the document's queue; its change notice follows it.
        w->Document()->FinishRenders();
        QCoreApplication::processEvents();
        const bool postRefresh = c.bApplied && c.bPostStage;
        // In the post-processing stage the gallery then applies its chosen preset to the main view: a
        // full run, which marks the document changed as well.
        EXPECT_EQ(merged(), merges + (c.bApplied ? 1 : 0) + (postRefresh ? 1 : 0));
        EXPECT_EQ(w->m_listHookCalls.contains(QStringLiteral("AutoDeleteTimeline")), c.bApplied);
        EXPECT_EQ(schedule.m_iRestarts, postRefresh ? 1 : 0);
        EXPECT_EQ(w->m_pImagePreview->m_bRefreshEnabled, !postRefresh);
        EXPECT_EQ(w->IsHDRStage(), !c.bPostStage) << "the stage stays";
    }
}
