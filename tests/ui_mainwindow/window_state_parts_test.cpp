// The main window's working state on plain docks and actions, without a main window: the stage the
// four stage docks show, the view menu's panels and their actions in step, and the hidden interface.
#include <QAction>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <vector>

#include "kit/HDRDockWidget.h"
#include "mainwindow/HDRWindowState.h"

namespace window_state_parts
{
// A dock with no information text of its own.
class CPlainDock : public HDRDockWidget
{
public:
    using HDRDockWidget::HDRDockWidget;
    void GetInfoText(QString&) override {}
};

// The state object gets plain pointers to docks and actions that belong to m_window. The fixture
// connects no action to it, so the tests first trigger or check an action and then make the call
// that a slot would make.
class WindowStateParts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loop variable is a reference to the pointer, so the assignment fills the array
        // itself.
        for (HDRDockWidget*& dock : m_stage)
        {
            dock = new CPlainDock(QStringLiteral("stage"), &m_window);
            m_window.addDockWidget(Qt::RightDockWidgetArea, dock);
        }
        for (HDRDockWidget*& dock : m_panels)
        {
            dock = new CPlainDock(QStringLiteral("panel"), &m_window);
            m_window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        }
        m_infoDock = new CPlainDock(QStringLiteral("information"), &m_window);
        m_window.addDockWidget(Qt::LeftDockWidgetArea, m_infoDock);
        m_toolBar = m_window.addToolBar(QStringLiteral("image"));
        for (QAction*& action : m_actions)
        {
            action = new QAction(&m_window);
            // Without this, trigger() would not flip the action and each check of isChecked()
            // would see false.
            action->setCheckable(true);
        }
        // The parts are matched by position, so the order must follow the fields of the struct.
        // m_window has no central widget, so that place is null, like the one after the tool bar,
        // and the tests run with both missing.
        m_state.SetParts({m_stage[0], m_stage[1], m_stage[2], m_stage[3], m_panels[0], m_panels[1], m_panels[2],
                          m_panels[3], m_window.centralWidget(), m_toolBar, nullptr, Act(eEdit), Act(ePost),
                          Act(eInfo), Act(eExif), Act(eHistogram), Act(eHistogramMenu), Act(eCompare),
                          Act(eTimeline), Act(eFullscreen), Act(eRestore), m_infoDock});
        // isVisible() is true only when the parents are visible too, so the window has to be on
        // screen before a test asks about its docks.
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    enum EAction
    {
        eEdit,
        ePost,
        eInfo,
        eExif,
        eHistogram,
        eHistogramMenu,
        eCompare,
        eTimeline,
        eFullscreen,
        eRestore,
        // Not an action but their number, used as the size of m_actions; new entries go before it.
        eActions
    };
    QAction* Act(EAction a) const { return m_actions[a]; }
    std::vector<bool> StageVisible() const
    {
        std::vector<bool> visible;
        for (const HDRDockWidget* dock : m_stage)
            visible.push_back(dock->isVisible());
        return visible;
    }

    QMainWindow m_window;
    HDRDockWidget* m_stage[4] = {};
    HDRDockWidget* m_panels[4] = {};
    HDRDockWidget* m_infoDock = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_actions[eActions] = {};
    // Declared last and so destroyed first, before the window whose docks and actions it points
    // to.
    HDRWindowState m_state;
};

TEST_F(WindowStateParts, EachStageShowsItsTwoDocksAndChecksTheBracketEntryOnlyForItsOwn)
{
    struct Case
    {
        HDRWindowState::EStage stage;
        std::vector<bool> visible;
        bool editChecked;
    };
    // Each row starts from what the row before left behind. From the first to the second the docks
    // stay and only the check mark goes; from the second to the third the pairs swap.
    const std::vector<Case> cases = {
        {HDRWindowState::eStageExposureSeries, {true, true, false, false}, true},
        {HDRWindowState::eStageHDROperator, {true, true, false, false}, false},
        {HDRWindowState::eStagePresets, {false, false, true, true}, false},
        {HDRWindowState::eStagePostProcessing, {false, false, true, true}, false},
        {HDRWindowState::eStageNone, {false, false, false, false}, false},
    };
    int visibilitySignals = 0;
    // The counting ends with the test: the docks outlive it and change visibility once more when the
    // fixture's window closes.
    QObject counting;
    for (HDRDockWidget* dock : m_stage)
        QObject::connect(dock, &QDockWidget::visibilityChanged, &counting, [&] { ++visibilitySignals; });
    for (const Case& c : cases)
    {
        EXPECT_TRUE(m_state.ShowStage(c.stage));
        EXPECT_EQ(StageVisible(), c.visible) << c.stage;
        EXPECT_EQ(Act(eEdit)->isChecked(), c.editChecked) << c.stage;
    }
    // The stage's own switching does not come back as a dock's visibility change.
    EXPECT_EQ(visibilitySignals, 0);
    // Dock 0 must give stage value 1 and dock 3 value 4, so the order of the enum and the order of
    // the docks handed to SetParts() depend on each other.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_state.StageOfDock(m_stage[i]), static_cast<HDRWindowState::EStage>(i + 1));
    EXPECT_EQ(m_state.StageOfDock(m_panels[0]), HDRWindowState::eStageNone);
    EXPECT_EQ(m_state.StageOfDock(nullptr), HDRWindowState::eStageNone);

    // Without all four docks nothing is switched.
    HDRWindowState partial;
    partial.SetParts({m_stage[0], nullptr, m_stage[2], m_stage[3]});
    // The complete state shows the last two docks first. Had the partial one switched anything for
    // its stage, the first two would be visible and the comparison below would fail.
    m_state.ShowStage(HDRWindowState::eStagePresets);
    EXPECT_FALSE(partial.ShowStage(HDRWindowState::eStageExposureSeries));
    EXPECT_EQ(StageVisible(), (std::vector<bool>{false, false, true, true}));
}

TEST_F(WindowStateParts, PanelsFollowTheirActionsAndAClosedPanelUnchecksThem)
{
    // The histogram's button and menu entry are checked together, whichever was triggered.
    for (EAction from : {eHistogram, eHistogramMenu})
    {
        // trigger() flips only this one action; the call after it has to carry the state over to
        // the other. The second trigger switches both off again, so the next round starts from the
        // same point.
        Act(from)->trigger();
        m_state.ShowHistogramFrom(Act(from));
        EXPECT_TRUE(Act(eHistogram)->isChecked() && Act(eHistogramMenu)->isChecked());
        EXPECT_TRUE(m_panels[1]->isVisible());
        Act(from)->trigger();
        m_state.ShowHistogramFrom(Act(from));
        EXPECT_FALSE(Act(eHistogram)->isChecked() || Act(eHistogramMenu)->isChecked());
        EXPECT_FALSE(m_panels[1]->isVisible());
    }
    // Another sender changes nothing.
    m_state.ShowHistogramFrom(Act(eExif));
    EXPECT_FALSE(m_panels[1]->isVisible());

    Act(eExif)->trigger();
    EXPECT_TRUE(m_state.ShowExif());
    Act(eCompare)->trigger();
    m_state.ShowCompare();
    Act(eTimeline)->trigger();
    m_state.ShowTimeline();
    EXPECT_TRUE(m_panels[0]->isVisible() && m_panels[2]->isVisible() && m_panels[3]->isVisible());

    // The loop above left both histogram actions unchecked. They are checked by hand here, since
    // otherwise the check after HistogramClosed() would pass even if it did nothing.
    Act(eHistogram)->setChecked(true);
    Act(eHistogramMenu)->setChecked(true);
    m_state.ExifClosed();
    m_state.HistogramClosed();
    m_state.CompareClosed();
    m_state.TimelineClosed();
    for (EAction a : {eExif, eHistogram, eHistogramMenu, eCompare, eTimeline})
        EXPECT_FALSE(Act(a)->isChecked()) << a;

    // A document's panels all go; the actions keep their states.
    Act(eExif)->setChecked(true);
    // Something from each group is put on show first, so that HidePanels() has both a panel and
    // stage docks to hide.
    m_state.ShowExif();
    m_state.ShowStage(HDRWindowState::eStageExposureSeries);
    m_state.HidePanels();
    EXPECT_EQ(StageVisible(), (std::vector<bool>{false, false, false, false}));
    for (const HDRDockWidget* panel : m_panels)
        EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(m_toolBar->isVisible());
    // Unlike the calls for a closed panel, HidePanels() leaves the action checked although its
    // panel is gone.
    EXPECT_TRUE(Act(eExif)->isChecked());
}

TEST_F(WindowStateParts, TheInformationPanelFollowsItsActionAlsoWhenSetFromOutside)
{
    int toggles = 0;
    QObject counting;
    QObject::connect(Act(eInfo), &QAction::toggled, &counting, [&] { ++toggles; });
    Act(eInfo)->trigger();
    m_state.ShowInfo();
    EXPECT_TRUE(m_infoDock->isVisible());
    // Set from outside (a dialog's information button): silently, and the panel follows.
    m_state.SetInfoChecked(false);
    EXPECT_FALSE(Act(eInfo)->isChecked());
    EXPECT_FALSE(m_infoDock->isVisible());
    m_state.SetInfoChecked(true);
    EXPECT_TRUE(m_infoDock->isVisible());
    // The one signal comes from trigger(); the two SetInfoChecked() calls added none. The count is
    // read before InfoClosed(), so it says nothing about signals from that call.
    EXPECT_EQ(toggles, 1);
    // Closed by hand, the panel unchecks its action.
    m_state.InfoClosed();
    EXPECT_FALSE(Act(eInfo)->isChecked());
}

TEST_F(WindowStateParts, TheHiddenInterfaceLocksThePanelActionsUntilItEnds)
{
    // The compare and timeline actions are left out because they stay enabled. The full-screen
    // action is not in the list either, and its own enabled state is not checked here.
    const std::vector<EAction> locked = {eEdit, ePost, eInfo, eExif, eHistogram, eHistogramMenu, eRestore};
    Act(eFullscreen)->setChecked(true);
    // The new mode is read from the action, so the check mark has to be set before this call, both
    // on entering and on leaving.
    m_state.ApplyFullscreen();
    for (EAction a : locked)
        EXPECT_FALSE(Act(a)->isEnabled()) << a;
    // The compare and timeline panels stay switchable.
    EXPECT_TRUE(Act(eCompare)->isEnabled() && Act(eTimeline)->isEnabled());
    Act(eFullscreen)->setChecked(false);
    m_state.ApplyFullscreen();
    for (EAction a : locked)
        EXPECT_TRUE(Act(a)->isEnabled()) << a;
}
} // namespace window_state_parts
