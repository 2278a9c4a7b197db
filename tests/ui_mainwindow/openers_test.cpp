// The tool-window openers: usage counters, the paused preset tiles, the undo point before the RAW
// window and the scratch buffer released under the engine lock.
#include <QAction>
#include <QCheckBox>
#include <QDialog>

#include <atomic>
#include <chrono>
#include <thread>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "mainwindow_support.h"

#include "CRawModule.h"
#include "CSequencePlayer.h"
#include "HDRAboutWindow.h"
#include "HDRBenchmarkWindow.h"
#include "HDROptionsWindow.h"
#include "HDRPanoramaView.h"
#include "HDRPresetCombineWindow.h"
#include "HDRPresetsDockWidget.h"
#include "HDRRawformatWindow.h"
#include "HDRShortcutWindow.h"
#include "HDRStatistic.h"
#include "HDRStatisticWindow.h"

namespace
{
class RecordingStatistic : public HDRStatistic
{
public:
    void HandleValue(const QString& name, int value) override { m_values[name] += value; }
    QMap<QString, int> m_values;
};
} // namespace

class ToolWindowOpeners : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        MP_UI_Init("", 1);
        HDRMainWindow::SetModalRunner(
            [this](QDialog* window)
            {
                m_opened << window;
                if (m_pWindow)
                    m_hooksWhenShown = m_pWindow->m_listHookCalls;
            });
    }
    void TearDown() override
    {
        HDRMainWindow::SetModalRunner(nullptr);
        FreshHome::TearDown();
    }
    QList<QDialog*> m_opened;
    HDRMainWindow* m_pWindow = nullptr;
    QStringList m_hooksWhenShown;
};

TEST_F(ToolWindowOpeners, EachOpensItsWindowCountsAndPausesTheTiles)
{
    HDRMainWindow* w = Build();
    RecordingStatistic statistic;
    w->m_pHDRStatistic = &statistic;
    struct SOpener
    {
        const char* pName;
        void (HDRMainWindow::*pSlot)();
        QDialog* pWindow;
        const char* pCounter; // null: not counted
        bool bPauses;
    };
    const SOpener openers[] = {
        {"about", &HDRMainWindow::about, w->m_pAboutWindow, "m_iAboutOpened", false},
        {"panorama", &HDRMainWindow::panoramaView, w->m_pPanoramaView, "m_iPanoramaViewerOpened", true},
        {"sequence", &HDRMainWindow::sequencePlayer, w->m_pSequencePlayer, "m_iSequencePlayerOpened", true},
        {"benchmark", &HDRMainWindow::benchmark, w->m_pBenchmarkWindow, "m_iBenchmarkOpened", false},
        {"statistic", &HDRMainWindow::statistic, w->m_pStatisticWindow, nullptr, false},
        {"shortcut", &HDRMainWindow::shortcut, w->m_pShortcutWindow, nullptr, false},
        {"rawformat", &HDRMainWindow::rawformat, w->m_pRawformatWindow, nullptr, false},
        {"raw module", &HDRMainWindow::rawModule, w->m_pRawModule, "m_iRawWindowOpened", true},
        {"options", &HDRMainWindow::properties, w->m_pOptionsWindow, "m_iOptionsOpened", false},
        {"preset combiner", &HDRMainWindow::presetCombineClicked, w->m_pPresetCombineWindow, nullptr, false},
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
            const int stops = w->m_pPresetsDockWidget->m_iStopAllPreviewsCalls;
            const int creates = w->m_pPresetsDockWidget->m_iCreateAllPreviewsCalls;
            (w->*o.pSlot)();
            ASSERT_EQ(m_opened.size(), 1);
            EXPECT_EQ(m_opened.first(), o.pWindow);
            if (o.pCounter)
                EXPECT_EQ(statistic.m_values, (QMap<QString, int>{{QLatin1String(o.pCounter), 1}}));
            else
                EXPECT_TRUE(statistic.m_values.isEmpty());
            const int paused = o.bPauses && presetsVisible ? 1 : 0;
            EXPECT_EQ(w->m_pPresetsDockWidget->m_iStopAllPreviewsCalls, stops + paused);
            EXPECT_EQ(w->m_pPresetsDockWidget->m_iCreateAllPreviewsCalls, creates + paused);
        }
    }
    w->m_pHDRStatistic = nullptr;
}

TEST_F(ToolWindowOpeners, RawWindowSetsTheUndoPointFirstWhenAsked)
{
    HDRMainWindow* w = Build();
    m_pWindow = w;
    for (bool undo : {false, true})
    {
        SCOPED_TRACE(undo);
        w->m_pOptionsWindow->m_pAutoUndoBeforeRawCheckBox->setChecked(undo);
        w->m_listHookCalls.clear();
        w->rawModule();
        // The undo point is set before the window is shown (a cancelled window keeps it).
        EXPECT_EQ(m_hooksWhenShown.contains(QStringLiteral("setUndo")), undo);
        EXPECT_EQ(w->m_listHookCalls.count(QStringLiteral("setUndo")), undo ? 1 : 0);
    }
}

TEST_F(ToolWindowOpeners, ScratchBufferIsReleasedOnlyAfterAWorkerLetsGoOfTheEngine)
{
    HDRMainWindow* w = Build();
    std::atomic<bool> holding{false};
    std::atomic<bool> released{false};
    std::thread worker(
        [&]
        {
            MP::EngineLock lock;
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            released = true;
        });
    while (!holding)
        std::this_thread::yield();
    bool releasedWhenShown = false;
    HDRMainWindow::SetModalRunner([&](QDialog*) { releasedWhenShown = released; });
    w->rawModule();
    worker.join();
    EXPECT_TRUE(releasedWhenShown);
}

TEST_F(ToolWindowOpeners, OptionsWithoutApplyRecomputeNothing)
{
    HDRMainWindow* w = Build();
    for (bool applied : {false, true})
    {
        SCOPED_TRACE(applied);
        HDRMainWindow::SetModalRunner([&](QDialog*) { w->m_pOptionsWindow->m_bApplied = applied; });
        w->m_listHookCalls.clear();
        // Without a series nothing is recomputed either way.
        w->properties();
        EXPECT_FALSE(w->m_listHookCalls.contains(QStringLiteral("recomputeAfterOptions")));
    }
}
